// Something that a canvas draws inside a rectangle and that the pointer can hit. Changes only mark
// it dirty; its mesh and its material are brought up to date once, before the frame is drawn.
#pragma once

#include "engine/base/seldom_set.h"
#include "engine/render/material.h"
#include "engine/ui/mesh_builder.h"
#include "engine/ui/screen_space.h"

namespace tarvo::engine {

class Canvas;

class Graphic : public Component {
public:
    static void Describe(Class<Graphic>& c);

    static const std::shared_ptr<Material>& DefaultMaterial();

    Color GetColor() const { return color_; }
    virtual void SetColor(Color color);
    // Multiplies the colours of the finished mesh, so changing it rebuilds nothing.
    Color Tint() const { return seldom_.Get().tint; }
    void SetTint(Color tint);

    // What it draws with: here the assigned material, else the default one.
    virtual std::shared_ptr<Material> GetMaterial() const;
    virtual void SetMaterial(std::shared_ptr<Material> material);
    // Null if none is, or if that has been destroyed.
    std::shared_ptr<Material> AssignedMaterial() const;
    // Here the assigned material's, else white.
    virtual std::shared_ptr<Texture> MainTexture() const;

    // The nearest canvas on its object or above it.
    Canvas* GetCanvas() const;
    // Its rectangle; on a pixel-perfect canvas, with edges a whole number of pixels from the pivot.
    Rect PixelAdjustedRect() const;
    // Gives the rectangle the size of what it shows.
    virtual void SetNativeSize() {}

    void SetVerticesDirty();
    void SetMaterialDirty();
    void SetLayoutDirty();
    void SetAllDirty();

    // For a point inside its rectangle: whether every raycast filter on and above it allows a hit.
    virtual bool Raycast(Vector2 screenPoint, const Camera* camera) const;

    // Adds its triangles, in the rectangle's space, to an empty builder. Here one quad.
    virtual void FillMesh(MeshBuilder& mesh);
    // The steps of a rebuild, each for its dirty flag.
    virtual void UpdateGeometry();
    virtual void UpdateMaterial();

    // As of the last rebuild. The vertices are lean when they lose nothing by it; either list
    // holds them, the other is empty.
    struct Vertices {
        std::size_t size() const { return whole.size() + lean.size(); }

        std::span<const Vertex> whole;
        std::span<const LeanVertex> lean;
    };
    Vertices DrawnVertices() const {
        return {triangles_ ? std::span<const Vertex>(triangles_->whole) : std::span<const Vertex>(),
                leanVertices_};
    }
    bool HasQuadIndices() const { return hasQuadIndices_; }
    std::span<const std::uint32_t> DrawnIndices() const {
        return hasQuadIndices_ ? QuadIndices(DrawnVertices().size() / 4)
               : triangles_    ? std::span<const std::uint32_t>(triangles_->indices)
                               : std::span<const std::uint32_t>();
    }
    const std::shared_ptr<Material>& DrawnMaterial() const { return drawnMaterial_; }
    const std::shared_ptr<Texture>& DrawnTexture() const { return drawnTexture_; }
    // Differs from an earlier reading if one of these, or the tint, has changed since.
    std::uint32_t LookVersion() const { return lookVersion_; }
    // Counts such changes of all graphics.
    static std::uint64_t LookCount() { return lookCount_; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnParentChanged() override;
    void OnRectChanged() override;

    bool raycastTarget = true;

protected:
    // For SetNativeSize: also brings the anchors together, so that the size stays.
    void SetFixedSize(Vector2 size);

private:
    friend class UiRebuild;

    void MarkDirty(bool& flag);
    void CountLook();
    // The authored material, past the dirty marks.
    void StoreMaterial(std::shared_ptr<Material> material) {
        seldom_.Set(&Seldom::material, std::move(material));
    }

    static inline std::uint64_t lookCount_ = 0;

    // Most graphics keep the plain tint and the default material.
    struct Seldom {
        Color tint = Color::White();
        std::shared_ptr<Material> material;
    };

    Color color_ = Color::White();
    SeldomSet<Seldom> seldom_;

    // What a rebuild makes of other than quads of lean vertices: whole vertices, or triangles of
    // their own. Most graphics have neither.
    struct Triangles {
        std::vector<Vertex> whole;
        std::vector<std::uint32_t> indices;
    };

    Triangles& OwnTriangles();

    // What the last rebuild made, kept at its size.
    std::vector<LeanVertex> leanVertices_;
    std::unique_ptr<Triangles> triangles_;
    std::shared_ptr<Material> drawnMaterial_;
    std::shared_ptr<Texture> drawnTexture_;
    std::uint32_t lookVersion_ = 0;
    // Its triangles are the quads' of its vertices, and it keeps none of its own.
    bool hasQuadIndices_ = false;
    bool verticesDirty_ = false;
    bool materialDirty_ = false;
    bool queued_ = false;
};

}  // namespace tarvo::engine

// The components that cameras draw: a mesh, or a sprite, with a material.
#pragma once

#include "engine/content/sprite.h"
#include "engine/render/drawable.h"

namespace tarvo::engine {

class Renderer : public Drawable {
public:
    static void Describe(Class<Renderer>& c);

    // Null if it has none, and draws with a plain transparent one.
    std::shared_ptr<Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // A material that this renderer alone draws with: the first call copies the shared one.
    const std::shared_ptr<Material>& OwnMaterial();

    // Its place among `lightmaps`; null if it has none.
    std::shared_ptr<Texture> Lightmap() const;
    // Hands a lightmap to the shader, as "_Lightmap" and "_LightmapST".
    void ShowLightmap(std::shared_ptr<Texture> texture, Vector4 scaleOffset);

    // The scene's baked light. A copy of a renderer has no place among them.
    static inline std::vector<std::shared_ptr<Texture>> lightmaps;
    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
    // Goes before the material's values, for this renderer only.
    PropertyBlock propertyBlock;

protected:
    void Append(const Mesh& mesh, const Texture* texture, std::vector<DrawCall>& calls);

private:
    const Material& DrawnMaterial() const;

    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
};

// Holds the mesh for the mesh renderer on its object.
class MeshFilter final : public Component {
public:
    static void Describe(Class<MeshFilter>& c);

    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer final : public Renderer {
public:
    static void Describe(Class<MeshRenderer>& c);

    void AppendDrawCalls(std::vector<DrawCall>& calls) override;
};

// Draws its sprite with the pivot at the object's origin, at the sprite's pixels per unit.
class SpriteRenderer final : public Renderer {
public:
    static void Describe(Class<SpriteRenderer>& c);

    void AppendDrawCalls(std::vector<DrawCall>& calls) override;

    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();

private:
    Mesh quad_;
    std::tuple<Rect, Color32, Vector4> quadShape_;
};

}  // namespace tarvo::engine

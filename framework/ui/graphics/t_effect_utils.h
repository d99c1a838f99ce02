// What the kit's graphics share: the cache of special materials, and the effects that rework a
// finished mesh.
#pragma once

#include <unordered_map>

#include "engine/render/material.h"
#include "engine/ui/mesh_builder.h"
#include "framework/core/prelude.h"

namespace tarvo {

class TPixelMask;

// A special material and who uses it.
struct GUIMaterialData {
    std::string id;
    std::shared_ptr<Material> mat;
    // One entry for each registration.
    std::vector<Ref<SceneObject>> children;
};

class TEffectUtils {
public:
    using MaterialCache = std::unordered_map<std::string, std::shared_ptr<GUIMaterialData>>;

    // Each is made on first use, and again if it has been destroyed.
    static const std::shared_ptr<Material>& DefaultGraphicMaterial();
    static const std::shared_ptr<Material>& DefaultSDFGraphicMaterial();
    static const std::shared_ptr<Material>& DefaultSpineGraphicMaterial();
    static void SetDefaultGraphicMaterial(std::shared_ptr<Material> material);
    static void SetDefaultSDFGraphicMaterial(std::shared_ptr<Material> material);
    static void SetDefaultSpineGraphicMaterial(std::shared_ptr<Material> material);

    // The material that all with these facts share, with `o` as one more user; null when every
    // fact is at its default.
    static std::shared_ptr<GUIMaterialData> GetGraphicMaterial(
        SceneObject& o, const std::shared_ptr<Texture>& alphaTex, const TPixelMask* mask, int gray,
        bool spine, const std::shared_ptr<Texture>& mainTex, bool isSDF,
        const std::shared_ptr<Texture>& selfMask);
    // Takes back one registration. The material goes with its last one.
    static void ClearMaterial(Ref<SceneObject> o, const std::shared_ptr<GUIMaterialData>& matData);
    static const MaterialCache& ManagedMaterials();

    // The nearest above `o`, active or not.
    template <class T>
    static T* GetComonentInParent(const SceneObject& o) {
        const Transform* const parent = o.GetTransform().Parent();
        return parent ? parent->GetSceneObject().GetComponentInParent<T>(true) : nullptr;
    }

    // The effects do nothing for an object whose own active flag is off.
    static void ApplyShadow(const SceneObject& to, MeshBuilder& vh, Color color, float x, float y);
    // A ring of eight shadows for each whole unit of `x`, up to kMostOutlineRings.
    static void ApplyOutLine(const SceneObject& to, MeshBuilder& vh, Color color, float x, float y);
    // Replaces the colours: `color1` at the top, `color2` at the bottom.
    static void ApplyGradientColor(const SceneObject& to, MeshBuilder& vh, Color color1,
                                   Color color2);
    // Makes uv1 run from 0 to 1 across the mesh, for the self mask.
    static void ApplyPicMask(const SceneObject& to, MeshBuilder& vh);
    // Squeezes the mesh into the left, or the bottom, half and mirrors it into the other.
    static void AddFlipLR(const Transform& to, MeshBuilder& vh);
    static void AddFlipBT(const Transform& to, MeshBuilder& vh);

    // Turns the vertices from `start` up to `end` into their shadow, and appends them as they were.
    static void ApplyShadowZeroAlloc(VertexList& verts, Color32 color, int start, int end, float x,
                                     float y);
    static Rect GetRect(std::span<const Vertex> stream);

    // Every ring copies the mesh eight times, so a mistaken width must not ask for millions.
    static constexpr int kMostOutlineRings = 64;
};

}  // namespace tarvo

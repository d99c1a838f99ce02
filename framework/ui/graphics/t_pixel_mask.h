// Clips the kit graphics under it to its rectangle and to its texture's alpha, in their shader, and
// keeps the pointer from hitting them outside. It draws nothing itself. Masks nest.
#pragma once

#include <map>

#include "framework/ui/graphics/kit_graphics.h"

namespace tarvo {

class TPixelMask final : public TRawImage, public IRaycastFilter {
public:
    struct MaterialData {
        std::shared_ptr<Material> mat;
        int count = 0;
    };
    using MaterialsByKey = std::map<std::string, MaterialData>;

    static void Describe(Class<TPixelMask>& c);

    // For the controllers under it. The clip texture, and whether the edges fade, are settled for a
    // material when it is first handed in.
    void HandleMat(const std::shared_ptr<GUIMaterialData>& matData);
    void RemoveMat(const std::shared_ptr<GUIMaterialData>& matData);
    const MaterialsByKey& ManagedMaterials() const { return managedMaterials; }

    // In world space, cut by the masks around it. Disjoint masks give a negative size.
    Rect GetRect() const;
    // Runs every frame while it is enabled, once the layout has settled.
    void UpdateRect();

    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* camera) const override;
    void FillMesh(MeshBuilder& mesh) override { mesh.Clear(); }
    void OnEnable() override;
    void OnDisable() override;

    // Top, bottom, left, right: how far each edge fades, as a fraction of the mask, and how
    // steeply.
    Vector4 fade{0};
    Vector4 fadePower{0};
    // Has no effect.
    bool showMaskGraphic = true;

private:
    MaterialsByKey managedMaterials;
    ListenerId everyFrame_ = 0;
};

}  // namespace tarvo

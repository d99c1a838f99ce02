// A guide's highlight: it dims the screen except for a round hole, which shrinks onto its target
// and holds the button that closes the mask.
#pragma once

#include "engine/ui/image.h"
#include "framework/ui/animation/appearance_animations.h"
#include "framework/ui/controls/required_parts.h"
#include "framework/ui/controls/t_button.h"

namespace tarvo {

class ScreenMask final : public Image, public IPointerDownHandler, public IPointerClickHandler {
public:
    static void Describe(Class<ScreenMask>& c);

    // The width is in reference units; without a positive one the last stays. With `raycast` the
    // mask takes every touch that misses its button.
    void Show(Vector3 worldPos, float width, bool raycast, Action<> finish);

    // Its material is its own, and cannot be replaced.
    std::shared_ptr<Material> GetMaterial() const override;
    void SetMaterial(std::shared_ptr<Material>) override {}

    void OnPointerDown(PointerEvent&) override {}
    void OnPointerClick(PointerEvent&) override {}

    void OnCreate() override;
    void OnDestroy() override;

    Ref<TButton> maskBtn;

private:
    bool HasParts();
    void CenterHoleOn(Vector3 worldPos);
    void Reveal();
    void Close();

    std::shared_ptr<Material> mat;
    Ref<ShaderAnimation> shaderAnimation;
    // In pixels, once the mask is created.
    float perfectWidth = 100;
    // Pixels to a reference unit.
    float asp = 1;
    Action<> finishAction;
    RequiredParts parts_;
};

}  // namespace tarvo

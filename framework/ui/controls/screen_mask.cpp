/*
 * Dims the screen around a hole that closes in on a target, using one material that is created
 * here and shared with the ShaderAnimation. Show stores its settings, activates the object, which
 * may run OnCreate, and only then places the hole and starts the shrinking. A click on the button
 * leads to Close, which ends the round.
 */
#include "framework/ui/controls/screen_mask.h"

#include "engine/reflect/class.h"
#include "engine/scene/app.h"

namespace tarvo {
namespace {

constexpr Vector2 kReferenceSize{750, 1500};

}  // namespace

void ScreenMask::Describe(Class<ScreenMask>& c) {
    c.Base<Image>()
        .Summary(
            "A guide's highlight: it dims the screen but for a round hole at a point, which "
            "shrinks onto its target and holds the button that closes the mask.")
        .Field("maskBtn", &ScreenMask::maskBtn,
               "the button placed in the hole; a click on it hides the mask and calls Show's "
               "function")
        .Callback("finishAction", &ScreenMask::finishAction, kHidden)
        .Method("Show", &ScreenMask::Show,
                "shows the mask with its hole at a world position, shrinking to a width in "
                "reference units (0 keeps the last), taking every touch off the button if the "
                "flag is true, and calling the function given when it is closed");
}

void ScreenMask::Show(Vector3 worldPos, float width, bool raycast, Action<> finish) {
    if (!HasParts()) return;
    // Before OnCreate `asp` is still 1, so the width is kept in reference units and OnCreate
    // scales it. With an `asp` of 2, a width of 100 becomes 200 pixels either way.
    if (width > 0) perfectWidth = asp * width;
    raycastTarget = raycast;
    GetSceneObject().SetActive(true);
    finishAction = std::move(finish);
    // Under an inactive parent it may still not have been created.
    if (IsDestroyed() || !IsAlive(mat) || !HasParts()) return;
    CenterHoleOn(worldPos);
    Reveal();
}

std::shared_ptr<Material> ScreenMask::GetMaterial() const {
    return IsAlive(mat) ? mat : DefaultMaterial();
}

void ScreenMask::OnCreate() {
    Image::OnCreate();
    const Vector2 scale = Screen::Size() / kReferenceSize;
    // The smaller ratio keeps the hole within both dimensions: 1080 by 2400 gives 1.44 and 1.6, so
    // 1.44 is used.
    asp = std::min(scale.x, scale.y);
    perfectWidth *= asp;
    mat = Material::OfShader("Unlit/ScreenMask");
    mat->SetFloat("blur", 3);
    mat->SetFloat("width", perfectWidth);
    if (!HasParts()) return;
    // The button keeps this function and may outlast the mask, hence the Ref that is tested at
    // each click.
    maskBtn->onClick.Add([self = Ref(this)] {
        if (self) self->Close();
    });
}

void ScreenMask::OnDestroy() {
    Image::OnDestroy();
    // `mat` is null if OnCreate never ran.
    if (IsAlive(mat)) mat->DestroyAfterFrame();
}

bool ScreenMask::HasParts() {
    // Looked up at every call, so a component added later is found. `parts_` reports once for both
    // parts.
    shaderAnimation = GetSceneObject().GetComponent<ShaderAnimation>();
    return parts_.Has(*this, maskBtn, "maskBtn") &&
           parts_.Has(*this, shaderAnimation, "ShaderAnimation");
}

void ScreenMask::CenterHoleOn(Vector3 worldPos) {
    maskBtn->GetTransform().SetLocalPosition(GetTransform().InverseTransformPoint(worldPos));
    Canvas* const canvas = GetCanvas();
    const Vector2 point = WorldToScreenPoint(worldPos, canvas ? canvas->GetCamera() : nullptr);
    mat->SetFloat("posX", point.x);
    mat->SetFloat("posY", point.y);
}

void ScreenMask::Reveal() {
    SetColor({1, 1, 1, 0.47f});
    shaderAnimation->mat = mat;
    shaderAnimation->isClock = true;
    // The hole starts at three times its final width, such as 600 for 200. The fields are filled
    // in before Play.
    shaderAnimation->fromF = perfectWidth * 3;
    shaderAnimation->toF = perfectWidth;
    shaderAnimation->Play();
}

void ScreenMask::Close() {
    // Hidden first, so that the action finds the mask already inactive.
    GetSceneObject().SetActive(false);
    finishAction();
}

}  // namespace tarvo

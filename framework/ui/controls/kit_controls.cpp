/*
 * Adds visuals to the engine's slider and toggle that follow their state. TSlider reads its value
 * after the updates of a frame and places the marker, while TSliderMask does its work in Set and
 * leaves the late update empty. TToggle looks its children up at start and then reacts to value
 * changes. The slider and the toggle clear their listeners when destroyed, after the base class
 * has finished.
 */
#include "framework/ui/controls/kit_controls.h"

#include "engine/reflect/class.h"

namespace tarvo {

void TSlider::Describe(Class<TSlider>& c) {
    c.Base<Slider>()
        .Summary("The kit's slider, which moves a marker along with its value.")
        .Field("follow", &TSlider::follow,
               "the marker, moved across the slider's width with the value after each frame's "
               "updates; it stays at x 0 without a mask")
        .Field("mask", &TSlider::mask,
               "lets follow move; in a TSliderMask, the mask that slides off to the left");
}

void TSlider::OnLateUpdate() {
    if (!follow) return;
    const float width = mask ? GetTransform().GetRect().width : 0;
    // Only x follows the value: at a width of 200 and a normalized value of 0.25 the marker goes
    // to x = 50 and keeps its y.
    follow->SetAnchoredPosition({width * NormalizedValue(), follow->AnchoredPosition().y});
}

void TSlider::OnDestroy() {
    Slider::OnDestroy();
    onValueChanged.Clear();
}

void TSliderMask::Describe(Class<TSliderMask>& c) {
    c.Base<TSlider>().Summary(
        "A TSlider whose value slides its mask to the left by the share of the maximum it "
        "lacks, and follow, the picture inside, back right by as much; the value itself is "
        "neither stored nor reported.");
}

void TSliderMask::Set(float input, bool) {
    if (!mask) return;
    const float share = input / MaxValue();
    // For an input of 25, a maximum of 100 and a mask 200 wide, 150 is hidden: the mask goes to
    // -150 and the picture to 150. A share that is not finite, as from a maximum of 0, hides
    // everything.
    const float hidden = (std::isfinite(share) ? 1 - share : 1) * mask->GetRect().width;
    mask->SetAnchoredPosition({-hidden, 0});
    if (follow) follow->SetAnchoredPosition({hidden, 0});
}

void TToggle::Describe(Class<TToggle>& c) {
    c.Base<Toggle>().Summary(
        "The kit's toggle: from its first frame it shows its child \"select\" while on and "
        "\"unselect\" while off, if it has both and a child \"ctrl\".");
}

void TToggle::OnStart() {
    Toggle::OnStart();
    select = GetTransform().Find("select");
    unselect = GetTransform().Find("unselect");
    if (!select || !unselect || !GetTransform().Find("ctrl")) return;
    onValueChanged.Add([this](bool) { ShowState(); });
    // The listener runs only on later changes, so the initial state has to be shown here.
    ShowState();
}

void TToggle::OnDestroy() {
    Toggle::OnDestroy();
    onValueChanged.Clear();
}

void TToggle::ShowState() {
    if (select) select->GetSceneObject().SetActive(IsOn());
    if (unselect) unselect->GetSceneObject().SetActive(!IsOn());
}

void TDropdown::Describe(Class<TDropdown>& c) {
    c.Base<Dropdown>().Summary("The kit's dropdown; it adds nothing to the base one.");
}

}  // namespace tarvo

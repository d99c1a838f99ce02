#include "framework/ui/controls/kit_controls.h"

#include "engine/reflect/class.h"

namespace tarvo {

void TSlider::Describe(Class<TSlider>& c) {
    c.Base<Slider>().Field("follow", &TSlider::follow).Field("mask", &TSlider::mask);
}

void TSlider::OnLateUpdate() {
    if (!follow) return;
    const float width = mask ? GetTransform().GetRect().width : 0;
    follow->SetAnchoredPosition({width * NormalizedValue(), follow->AnchoredPosition().y});
}

void TSlider::OnDestroy() {
    Slider::OnDestroy();
    onValueChanged.Clear();
}

void TSliderMask::Describe(Class<TSliderMask>& c) { c.Base<TSlider>(); }

void TSliderMask::Set(float input, bool) {
    if (!mask) return;
    const float share = input / MaxValue();
    const float hidden = (std::isfinite(share) ? 1 - share : 1) * mask->GetRect().width;
    mask->SetAnchoredPosition({-hidden, 0});
    if (follow) follow->SetAnchoredPosition({hidden, 0});
}

void TToggle::Describe(Class<TToggle>& c) { c.Base<Toggle>(); }

void TToggle::OnStart() {
    Toggle::OnStart();
    select = GetTransform().Find("select");
    unselect = GetTransform().Find("unselect");
    if (!select || !unselect || !GetTransform().Find("ctrl")) return;
    onValueChanged.Add([this](bool) { ShowState(); });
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

void TDropdown::Describe(Class<TDropdown>& c) { c.Base<Dropdown>(); }

}  // namespace tarvo

#include "engine/ui/controls/toggle.h"

#include "engine/ui/watched_field.h"

namespace tarvo::engine {

void ToggleGroup::Describe(Class<ToggleGroup>& c) {
    c.Base<Component>()
        .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
        .Property("activeToggle", &ToggleGroup::ActiveToggle);
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle>& member : members_) {
        if (member && member->IsOn()) return member.Get();
    }
    return nullptr;
}

void ToggleGroup::SwitchOffAllBut(const Toggle& kept, bool sendCallback) {
    for (const Ref<Toggle>& member : std::vector(members_)) {
        if (member && member.Get() != &kept && kept.IsOn()) member->Set(false, sendCallback);
    }
}

void Toggle::Describe(Class<Toggle>& c) {
    c.Base<Selectable>()
        .Property("isOn", &Toggle::IsOn, &Toggle::SetOn, kNotAuthored)
        .Field("isOn", &Toggle::isOn_, kHidden)
        .Property("group", &Toggle::Group, &Toggle::SetGroup)
        .Method("Set", &Toggle::Set)
        .Method("OnPointerClick", &Toggle::OnPointerClick);
    DescribeWatched<&Toggle::graphic, &Toggle::ShowMark>(c, "graphic");
    WiredEvent<bool>::Describe<&Toggle::onValueChanged>(c, "onValueChanged");
}

void Toggle::Set(bool on, bool sendCallback) {
    if (on == isOn_) return;
    isOn_ = on;
    if (!on && IsGrouped() && !group_->allowSwitchOff && !group_->ActiveToggle()) {
        isOn_ = true;
        return;
    }
    ShowMark();
    if (IsGrouped()) group_->SwitchOffAllBut(*this, sendCallback);
    if (sendCallback && isOn_ == on) onValueChanged(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    LeaveGroup();
    group_ = group;
    JoinGroup();
}

void Toggle::OnPointerClick(PointerEvent&) {
    if (Reacts()) SetOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowMark();
    JoinGroup();
}

void Toggle::OnDisable() {
    LeaveGroup();
    Selectable::OnDisable();
}

bool Toggle::IsGrouped() const { return IsActiveAndEnabled() && group_ && group_->IsEnabled(); }

void Toggle::JoinGroup() {
    if (group_ && IsActiveAndEnabled()) group_->members_.emplace_back(this);
    if (IsGrouped()) group_->SwitchOffAllBut(*this, true);
}

void Toggle::LeaveGroup() {
    if (group_) std::erase(group_->members_, Ref(this));
}

void Toggle::ShowMark() {
    if (graphic && IsCreated()) graphic->SetTint(graphic->Tint().WithAlpha(isOn_ ? 1 : 0));
}

}  // namespace tarvo::engine

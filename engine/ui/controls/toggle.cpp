/*
 * Switches a toggle on or off, shows its mark, and keeps the others in its group off while it is
 * on. Changes go through `Toggle::Set`, which asks the group whether the last one may go off and
 * has it switch off the rest. Toggles enter the group's list when enabled and leave it when
 * disabled, keeping their own state.
 */
#include "engine/ui/controls/toggle.h"

#include "engine/ui/watched_field.h"

namespace tarvo::engine {

void ToggleGroup::Describe(Class<ToggleGroup>& c) {
    c.Base<Component>()
        .Summary("A group of toggles of which only one is on at a time.")
        .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff,
               "whether the one that is on can be switched off, leaving none")
        .Property("activeToggle", &ToggleGroup::ActiveToggle, "the toggle that is on, or nil");
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle>& member : members_) {
        if (member && member->IsOn()) return member.Get();
    }
    return nullptr;
}

void ToggleGroup::SwitchOffAllBut(const Toggle& kept, bool sendCallback) {
    // Walks a copy, since handlers of the switched toggles may change the membership. `kept` is
    // asked each time: once a handler has switched it off, the remaining ones are left alone.
    for (const Ref<Toggle>& member : std::vector(members_)) {
        if (member && member.Get() != &kept && kept.IsOn()) member->Set(false, sendCallback);
    }
}

void Toggle::Describe(Class<Toggle>& c) {
    c.Base<Selectable>()
        .Summary("A control that is on or off; a click switches it.")
        .Property("isOn", &Toggle::IsOn, &Toggle::SetOn, kNotAuthored,
                  "whether it is on; setting it reports a change")
        .Field("isOn", &Toggle::isOn_, kHidden, "whether it is on")
        .Property("group", &Toggle::Group, &Toggle::SetGroup,
                  "the group in which only one toggle is on, or nil")
        .Method("Set", &Toggle::Set,
                "switches it on or off; reports a change only if the flag given is true")
        .Method("OnPointerClick", &Toggle::OnPointerClick,
                "clicks it as a pointer would, given the pointer's event");
    DescribeWatched<&Toggle::graphic, &Toggle::ShowMark>(
        c, "graphic", "the mark that is seen only while it is on");
    WiredEvent<bool>::Describe<&Toggle::onValueChanged>(
        c, "onValueChanged", "raised with true or false when it is switched");
}

void Toggle::Set(bool on, bool sendCallback) {
    if (on == isOn_) return;
    isOn_ = on;
    // `isOn_` is already false here, so `ActiveToggle` finds only another member. If there is
    // none, the toggle goes back on with no report.
    if (!on && IsGrouped() && !group_->allowSwitchOff && !group_->ActiveToggle()) {
        isOn_ = true;
        return;
    }
    ShowMark();
    if (IsGrouped()) group_->SwitchOffAllBut(*this, sendCallback);
    // The others have reported by now, and one of their handlers may have switched this toggle
    // back; then the outdated change is not reported.
    if (sendCallback && isOn_ == on) onValueChanged(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Must come before the assignment, as it removes the toggle from the group that `group_` still
    // names.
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
    // Joins even a disabled group, whose rule does not apply meanwhile. The toggle must be listed
    // before the others are switched off, so that they find an active member and may go off.
    if (group_ && IsActiveAndEnabled()) group_->members_.emplace_back(this);
    if (IsGrouped()) group_->SwitchOffAllBut(*this, true);
}

void Toggle::LeaveGroup() {
    if (group_) std::erase(group_->members_, Ref(this));
}

void Toggle::ShowMark() {
    // Changes the alpha alone, so the mark keeps its colour.
    if (graphic && IsCreated()) graphic->SetTint(graphic->Tint().WithAlpha(isOn_ ? 1 : 0));
}

}  // namespace tarvo::engine

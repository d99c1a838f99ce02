// A control that is on or off, and the group in which only one is on at a time.
#pragma once

#include "engine/ui/controls/selectable.h"
#include "engine/ui/events/wired_event.h"

namespace tarvo::engine {

class Toggle;

// Its members are the enabled toggles that name it.
class ToggleGroup : public Component {
public:
    static void Describe(Class<ToggleGroup>& c);

    // The member that is on, if any.
    Toggle* ActiveToggle() const;

    // Whether the one that is on can be switched off, leaving none.
    bool allowSwitchOff = false;

private:
    friend class Toggle;

    void SwitchOffAllBut(const Toggle& kept, bool sendCallback);

    std::vector<Ref<Toggle>> members_;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    static void Describe(Class<Toggle>& c);

    bool IsOn() const { return isOn_; }
    void SetOn(bool on) { Set(on, true); }
    void Set(bool on, bool sendCallback);

    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEvent& event) override;
    void OnEnable() override;
    void OnDisable() override;

    // Seen only while the toggle is on.
    Ref<Graphic> graphic;
    WiredEvent<bool> onValueChanged;

private:
    bool IsGrouped() const;
    void JoinGroup();
    void LeaveGroup();
    void ShowMark();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace tarvo::engine

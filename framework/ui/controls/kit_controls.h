// The kit's variants of the base slider, toggle and dropdown.
#pragma once

#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/controls/toggle.h"
#include "framework/core/prelude.h"

namespace tarvo {

// Moves a marker along with its value; without a `mask` the marker stays at x = 0.
class TSlider : public Slider {
public:
    static void Describe(Class<TSlider>& c);

    void OnLateUpdate() override;
    void OnDestroy() override;

    Ref<Transform> follow;
    Ref<Transform> mask;
};

// Slides a mask off to the left and moves `follow`, the picture inside it, back by as much.
class TSliderMask final : public TSlider {
public:
    static void Describe(Class<TSliderMask>& c);

    // Neither stores nor reports the value; content relies on that.
    void Set(float input, bool sendCallback) override;
    void OnLateUpdate() override {}
};

// Shows its child "select" while it is on and "unselect" while it is off, provided that it has both
// and a child "ctrl".
class TToggle final : public Toggle {
public:
    static void Describe(Class<TToggle>& c);

    void OnStart() override;
    void OnDestroy() override;

private:
    void ShowState();

    Ref<Transform> select;
    Ref<Transform> unselect;
};

class TDropdown final : public Dropdown {
public:
    static void Describe(Class<TDropdown>& c);
};

}  // namespace tarvo

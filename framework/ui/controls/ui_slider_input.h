// An integer in a range, set by a slider, by two step buttons or by typing.
#pragma once

#include "engine/ui/controls/button.h"
#include "engine/ui/controls/slider.h"
#include "framework/core/prelude.h"

namespace tarvo {

class UISliderInput final : public Component {
public:
    static void Describe(Class<UISliderInput>& c);

    int MinValue() const { return mMinValue; }
    void SetMinValue(int min);
    int MaxValue() const { return mMaxValue; }
    void SetMaxValue(int max);
    void SetRange(int min, int max);

    int GetValue() const { return mValue; }
    // Both clamp. Only the first calls back.
    void ChangeValue(std::int64_t value);
    void SetValue(int v);

    // Shows the range and the value on the slider, and calls back.
    void Refresh();
    // For a template to wire to an input field. What is not an integer is ignored.
    void OnInputEndEdit(std::string_view text);

    void OnCreate() override;
    void OnDestroy() override;

    Ref<Slider> slider;
    Ref<Button> moreButton;
    Ref<Button> lessButton;
    int addValue = 0;
    int subValue = 0;
    // May come twice for one change, since the slider reports it back.
    Action<int> funcValueChanged;

private:
    void ClearListeners();

    bool mIsLock = false;
    int mMinValue = 0;
    int mMaxValue = 1;
    int mValue = 0;
};

}  // namespace tarvo

/*
 * Keeps one integer within a range and mirrors it on a slider. Slider moves, step buttons and
 * typed text lead to `ChangeValue`, which clamps and then calls `Refresh` to update the slider and
 * run `funcValueChanged`. The slider's own listener leads back into `ChangeValue`, so one change
 * can pass through `Refresh` twice. `mIsLock` silences the callback for that whole nested run.
 */
#include "framework/ui/controls/ui_slider_input.h"

#include <charconv>

#include "engine/base/scope_exit.h"
#include "engine/reflect/class.h"

namespace tarvo {
namespace {

// Gives a number only if the text, apart from blanks at its ends, is one whole decimal integer
// that fits an `int`.
std::optional<int> ParseInteger(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
    // `std::from_chars` accepts a minus sign but no plus, so a leading plus is removed: " +12 "
    // gives 12. In "+-5" it is left in place, so that the text is refused and not read as -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    int number = 0;
    const auto [end, failure] = std::from_chars(text.begin(), text.end(), number);
    // Both tests are needed: "99999999999" fails as out of range, while "12a" parses as 12 but
    // stops before the end.
    if (failure != std::errc() || end != text.end()) return std::nullopt;
    return number;
}

}  // namespace

void UISliderInput::Describe(Class<UISliderInput>& c) {
    using Self = UISliderInput;
    c.Base<Component>()
        .Summary(
            "A whole number within a range, set by a slider, by two step buttons or by typing; "
            "it needs its slider.")
        .Field("slider", &Self::slider, "the slider, switched to whole numbers at creation")
        .Field("moreButton", &Self::moreButton, "the button that adds addValue, or nil")
        .Field("lessButton", &Self::lessButton, "the button that subtracts subValue, or nil")
        .Field("addValue", &Self::addValue, "how much moreButton adds")
        .Field("subValue", &Self::subValue, "how much lessButton subtracts")
        .Callback("funcValueChanged", &Self::funcValueChanged,
                  "runs with the value at each refresh but a silent one, which can be twice for "
                  "one change")
        .Property("minValue", &Self::MinValue, &Self::SetMinValue, kNotAuthored,
                  "the least value; setting it clamps the value and refreshes")
        .Property("maxValue", &Self::MaxValue, &Self::SetMaxValue, kNotAuthored,
                  "the greatest value; setting it clamps the value and refreshes")
        .Property("value", &Self::GetValue, &Self::ChangeValue, kNotAuthored,
                  "the value; setting it clamps it into the range and refreshes")
        .Method("SetRange", &Self::SetRange, "sets the least and the greatest value, and refreshes")
        .Method("SetValue", &Self::SetValue,
                "sets the value, clamped, without calling funcValueChanged")
        .Method("Refresh", &Self::Refresh,
                "shows the range and the value on the slider, and calls funcValueChanged")
        .Method("OnInputEndEdit", &Self::OnInputEndEdit,
                "takes a typed text as the value, clamped; a text that is no whole number is "
                "ignored; for an input field's end of editing");
}

void UISliderInput::SetMinValue(int min) {
    mMinValue = min;
    ChangeValue(mValue);
}

void UISliderInput::SetMaxValue(int max) {
    mMaxValue = max;
    ChangeValue(mValue);
}

// The two setters refresh as well, so an unlocked call runs `funcValueChanged` at least three
// times, the first time before the new maximum is in place.
void UISliderInput::SetRange(int min, int max) {
    SetMinValue(min);
    SetMaxValue(max);
    Refresh();
}

void UISliderInput::ChangeValue(std::int64_t value) {
    // The wide parameter lets a step go past the limits of `int` before it is clamped. At
    // 2147483647, adding 1 gives 2147483648, which comes back to the maximum; the cast then fits
    // because both bounds are `int`.
    mValue = static_cast<int>(Clamp<std::int64_t>(value, mMinValue, mMaxValue));
    Refresh();
}

void UISliderInput::SetValue(int v) {
    // The former state is put back, not simply false, so that a silent call inside another silent
    // one does not unlock the outer one. It is also restored when an exception leaves the
    // function.
    const ScopeExit unlock([this, was = std::exchange(mIsLock, true)] { mIsLock = was; });
    ChangeValue(v);
}

void UISliderInput::Refresh() {
    // The slider is tested before each call, because a call can report back through listeners, and
    // those may run script code that destroys it.
    if (slider) slider->SetMinValue(static_cast<float>(mMinValue));
    if (slider) slider->SetMaxValue(static_cast<float>(mMaxValue));
    if (slider) slider->SetValue(static_cast<float>(mValue));
    if (!mIsLock) funcValueChanged(mValue);
}

void UISliderInput::OnInputEndEdit(std::string_view text) {
    if (const std::optional<int> number = ParseInteger(text)) ChangeValue(*number);
}

void UISliderInput::OnCreate() {
    // Without a slider no listeners are added, so the step buttons do nothing either.
    if (!slider) return Log::Error("You must set Slider refer object into script!");
    slider->SetWholeNumbers(true);
    // Listeners that others added to the slider and buttons before this point are removed as well.
    ClearListeners();
    // The listeners hold a `Ref` and test it, since the slider and buttons can outlive this
    // component.
    const Ref<UISliderInput> self = this;
    slider->onValueChanged.Add([self](float value) {
        if (self) self->ChangeValue(RoundToInt(value));
    });
    if (moreButton) {
        moreButton->onClick.Add([self] {
            // The step is read at the click, so a later change of `addValue` takes effect without
            // adding the listener again.
            if (self) self->ChangeValue(std::int64_t{self->mValue} + self->addValue);
        });
    }
    if (lessButton) {
        lessButton->onClick.Add([self] {
            if (self) self->ChangeValue(std::int64_t{self->mValue} - self->subValue);
        });
    }
}

void UISliderInput::OnDestroy() {
    ClearListeners();
    funcValueChanged = nullptr;
}

void UISliderInput::ClearListeners() {
    if (slider) slider->onValueChanged.Clear();
    if (moreButton) moreButton->onClick.Clear();
    if (lessButton) lessButton->onClick.Clear();
}

}  // namespace tarvo

#include "framework/ui/controls/ui_slider_input.h"

#include <charconv>

#include "engine/base/scope_exit.h"
#include "engine/reflect/class.h"

namespace tarvo {
namespace {

std::optional<int> ParseInteger(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    int number = 0;
    const auto [end, failure] = std::from_chars(text.begin(), text.end(), number);
    if (failure != std::errc() || end != text.end()) return std::nullopt;
    return number;
}

}  // namespace

void UISliderInput::Describe(Class<UISliderInput>& c) {
    using Self = UISliderInput;
    c.Base<Component>()
        .Field("slider", &Self::slider)
        .Field("moreButton", &Self::moreButton)
        .Field("lessButton", &Self::lessButton)
        .Field("addValue", &Self::addValue)
        .Field("subValue", &Self::subValue)
        .Callback("funcValueChanged", &Self::funcValueChanged)
        .Property("minValue", &Self::MinValue, &Self::SetMinValue, kNotAuthored)
        .Property("maxValue", &Self::MaxValue, &Self::SetMaxValue, kNotAuthored)
        .Property("value", &Self::GetValue, &Self::ChangeValue, kNotAuthored)
        .Method("SetRange", &Self::SetRange)
        .Method("SetValue", &Self::SetValue)
        .Method("Refresh", &Self::Refresh)
        .Method("OnInputEndEdit", &Self::OnInputEndEdit);
}

void UISliderInput::SetMinValue(int min) {
    mMinValue = min;
    ChangeValue(mValue);
}

void UISliderInput::SetMaxValue(int max) {
    mMaxValue = max;
    ChangeValue(mValue);
}

void UISliderInput::SetRange(int min, int max) {
    SetMinValue(min);
    SetMaxValue(max);
    Refresh();
}

void UISliderInput::ChangeValue(std::int64_t value) {
    mValue = static_cast<int>(Clamp<std::int64_t>(value, mMinValue, mMaxValue));
    Refresh();
}

void UISliderInput::SetValue(int v) {
    const ScopeExit unlock([this, was = std::exchange(mIsLock, true)] { mIsLock = was; });
    ChangeValue(v);
}

void UISliderInput::Refresh() {
    if (slider) slider->SetMinValue(static_cast<float>(mMinValue));
    if (slider) slider->SetMaxValue(static_cast<float>(mMaxValue));
    if (slider) slider->SetValue(static_cast<float>(mValue));
    if (!mIsLock) funcValueChanged(mValue);
}

void UISliderInput::OnInputEndEdit(std::string_view text) {
    if (const std::optional<int> number = ParseInteger(text)) ChangeValue(*number);
}

void UISliderInput::OnCreate() {
    if (!slider) return Log::Error("You must set Slider refer object into script!");
    slider->SetWholeNumbers(true);
    ClearListeners();
    const Ref<UISliderInput> self = this;
    slider->onValueChanged.Add([self](float value) {
        if (self) self->ChangeValue(RoundToInt(value));
    });
    if (moreButton) {
        moreButton->onClick.Add([self] {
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

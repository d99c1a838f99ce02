#include "framework/ui/controls/slider_component.h"

#include "engine/base/composite_format.h"
#include "engine/reflect/class.h"

namespace tarvo {
namespace {

std::string ShortForm(float number) {
    const float size = std::abs(number);
    const std::string_view sign = number < 0 ? "-" : "";
    if (size >= 1000000) return FormatComposite("{0}{1:F1}m", {sign, size / 1000000});
    if (size >= 10000) return FormatComposite("{0}{1:F1}k", {sign, size / 1000});
    return FormatNumber(number);
}

}  // namespace

void Describe(Enum<ProgressType>& e) { e.Values({"Progress", "Percent"}); }

void SliderComponent::Describe(Class<SliderComponent>& c) {
    using Self = SliderComponent;
    c.Base<Component>()
        .Field("slider", &Self::slider)
        .Field("isTween", &Self::isTween)
        .Field("forceSpeed", &Self::forceSpeed)
        .Field("timeGap", &Self::timeGap)
        .Field("progressText", &Self::progressText)
        .Field("progressType", &Self::progressType)
        .Field("fill", &Self::fill)
        .Field("realValue", &Self::realValue, kNotAuthored)
        .Property("value", &Self::GetValue, &Self::SetValue, kNotAuthored)
        .Property("minValue", &Self::MinValue, &Self::SetMinValue, kNotAuthored)
        .Property("maxValue", &Self::MaxValue, &Self::SetMaxValue, kNotAuthored)
        .Method("LevelUpAnim", &Self::LevelUpAnim)
        .Method("LevelUpDir", &Self::LevelUpDir)
        .Callback("AnimCallback", &Self::AnimCallback, kHidden)
        .Callback("DirCallback", &Self::DirCallback, kHidden);
}

void SliderComponent::SetValue(float value) {
    if (!HasSlider()) return;
    realValue = _value = value;
    if (isTween && GetSceneObject().IsActiveInHierarchy()) {
        targetValue = value;
        speed = SpeedTowards(value);
    } else {
        // A move that was under way would otherwise go on later, to a value that is out of date.
        targetValue = kNoTarget;
        deltaLevel = 0;
        slider->SetValue(value);
        DirCallback();
    }
    UpdateLabel();
}

void SliderComponent::SetMinValue(float value) {
    if (HasSlider()) slider->SetMinValue(value);
}

void SliderComponent::SetMaxValue(float value) {
    if (HasSlider()) slider->SetMaxValue(value);
}

void SliderComponent::LevelUpAnim(float value, float min, float max, int lv, Action<> callback) {
    isTween = true;
    SetMaxValue(max);
    SetMinValue(min);
    deltaLevel = lv;
    AnimCallback = std::move(callback);
    SetValue(value);
}

void SliderComponent::LevelUpDir(float value, float min, float max, Action<> callback) {
    isTween = false;
    SetMaxValue(max);
    SetMinValue(min);
    DirCallback = std::move(callback);
    SetValue(value);
}

void SliderComponent::OnUpdate() {
    if (!isTween || !(targetValue >= 0) || !HasSlider()) return;
    const float next = GetValue() + speed * Time::DeltaTime();
    deltaLevel > 0 ? FillLevel(next) : Approach(next);
    UpdateLabel();
}

float SliderComponent::SpeedTowards(float value) const {
    if (deltaLevel > 0) return (MaxValue() * deltaLevel + value - GetValue()) / timeGap;
    return forceSpeed ? timeGap : (value - GetValue()) / timeGap;
}

// A `timeGap` of 0 can make `next` NaN, which these two take for having arrived.
void SliderComponent::Approach(float next) {
    const bool underWay = speed > 0 ? next < targetValue : next > targetValue;
    slider->SetValue(underWay ? next : std::exchange(targetValue, kNoTarget));
}

void SliderComponent::FillLevel(float next) {
    if (next < MaxValue()) return slider->SetValue(next);
    --deltaLevel;
    slider->SetValue(0);
    AnimCallback();
}

void SliderComponent::UpdateLabel() {
    if (!progressText || !slider) return;
    const float max = MaxValue();
    if (progressType == ProgressType::Progress) {
        progressText->SetText(ShortForm(_value) + "/" + ShortForm(max));
    } else if (progressType == ProgressType::Percent) {
        progressText->SetText(FormatComposite("{0:0%}", {max == 0 ? 0.0f : _value / max}));
    }
}

}  // namespace tarvo

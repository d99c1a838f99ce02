/*
 * Drives a slider and its label from one entry point, SetValue, which either jumps or sets a
 * target and a speed for OnUpdate to follow. While `deltaLevel` is above 0, OnUpdate fills whole
 * levels through FillLevel; after that Approach covers the rest and clears the target. LevelUpAnim
 * and LevelUpDir prepare the range, the mode and the callback, and then go through SetValue as
 * well.
 */
#include "framework/ui/controls/slider_component.h"

#include "engine/base/composite_format.h"
#include "engine/reflect/class.h"

namespace tarvo {
namespace {

std::string ShortForm(float number) {
    const float size = std::abs(number);
    const std::string_view sign = number < 0 ? "-" : "";
    // The thresholds compare the magnitude, and the sign is put back in front: -12345 gives
    // "-12.3k" and 1500000 gives "1.5m". Below 10000 the number is not shortened.
    if (size >= 1000000) return FormatComposite("{0}{1:F1}m", {sign, size / 1000000});
    if (size >= 10000) return FormatComposite("{0}{1:F1}k", {sign, size / 1000});
    return FormatNumber(number);
}

}  // namespace

void Describe(Enum<ProgressType>& e) {
    e.Summary(
         "How a SliderComponent's label shows its value: as value/maximum in short form, such as "
         "12.3k/200.0k, or as a whole percent.")
        .Values({"Progress", "Percent"});
}

void SliderComponent::Describe(Class<SliderComponent>& c) {
    using Self = SliderComponent;
    c.Base<Component>()
        .Summary(
            "A progress bar over a slider that can move towards a new value, filling up whole "
            "levels on the way, while its label shows the new value at once.")
        .Field("slider", &Self::slider, "the bar; the component needs it")
        .Field("isTween", &Self::isTween,
               "whether a new value is moved to rather than jumped to, while the object is active")
        .Field("forceSpeed", &Self::forceSpeed,
               "whether timeGap is the speed itself; the bar then only climbs, and jumps down")
        .Field("timeGap", &Self::timeGap,
               "how long a move takes, in seconds, or with forceSpeed its speed in value units a "
               "second")
        .Field("progressText", &Self::progressText, "the label, or nil")
        .Field("progressType", &Self::progressType, "how the label shows the value")
        .Field("fill", &Self::fill, "kept for scripts; the component does not use it")
        .Field("realValue", &Self::realValue, kNotAuthored, "the last value given, -1 before any")
        .Property("value", &Self::GetValue, &Self::SetValue, kNotAuthored,
                  "where the bar is now, which may still be moving; setting it moves or jumps "
                  "there, and a jump calls LevelUpDir's callback")
        .Property("minValue", &Self::MinValue, &Self::SetMinValue, kNotAuthored,
                  "the slider's least value, 0 without a slider")
        .Property("maxValue", &Self::MaxValue, &Self::SetMaxValue, kNotAuthored,
                  "the slider's greatest value, 0 without a slider; a full level")
        .Method("LevelUpAnim", &Self::LevelUpAnim,
                "moves to (value, in the range min to max) after filling the bar lv times, "
                "calling the function given each time it fills, in timeGap seconds in all")
        .Method("LevelUpDir", &Self::LevelUpDir,
                "jumps to (value, in the range min to max) and calls the function given, which "
                "is kept for every later jump")
        .Callback("AnimCallback", &Self::AnimCallback, kHidden)
        .Callback("DirCallback", &Self::DirCallback, kHidden);
}

void SliderComponent::SetValue(float value) {
    if (!HasSlider()) return;
    // Both take the final value at once, while the slider may still be on its way. UpdateLabel
    // reads `_value`, which is why the label runs ahead of the bar.
    realValue = _value = value;
    if (isTween && GetSceneObject().IsActiveInHierarchy()) {
        targetValue = value;
        speed = SpeedTowards(value);
    } else {
        // A move that was under way would otherwise go on later, to a value that is out of date.
        targetValue = kNoTarget;
        // Levels still to be filled are dropped as well. So LevelUpAnim on an inactive object ends
        // in a plain jump, which calls DirCallback and not AnimCallback.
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
    // The range and the level count must be in place before SetValue, which works out the speed
    // from them. `isTween` stays true afterwards, so later values are moved to as well.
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
    // A negative target means that no move is under way; the negated comparison rules out NaN too.
    if (!isTween || !(targetValue >= 0) || !HasSlider()) return;
    const float next = GetValue() + speed * Time::DeltaTime();
    deltaLevel > 0 ? FillLevel(next) : Approach(next);
    UpdateLabel();
}

float SliderComponent::SpeedTowards(float value) const {
    // The whole distance over all levels, with `forceSpeed` ignored. From 30 to 20 with a maximum
    // of 100 and two levels it is 200 + 20 - 30 = 190: 70 to fill the first, 100 for the second,
    // 20 for the rest.
    if (deltaLevel > 0) return (MaxValue() * deltaLevel + value - GetValue()) / timeGap;
    return forceSpeed ? timeGap : (value - GetValue()) / timeGap;
}

// A `timeGap` of 0 can make `next` NaN, which these two take for having arrived.
void SliderComponent::Approach(float next) {
    // The sign of the speed tells from which side the target is approached. A step from 98 to 103
    // with a target of 100 stops at 100. With `forceSpeed` and a positive speed, a target of 30
    // below a bar at 80 counts as reached at once, which is the jump down.
    const bool underWay = speed > 0 ? next < targetValue : next > targetValue;
    // On arrival the exchange hands the target to the slider and clears it in one step, so
    // OnUpdate stops there.
    slider->SetValue(underWay ? next : std::exchange(targetValue, kNoTarget));
}

void SliderComponent::FillLevel(float next) {
    // What goes past the maximum is not carried over: with a maximum of 100, a step to 107
    // restarts the bar at 0, not 7.
    if (next < MaxValue()) return slider->SetValue(next);
    // The count and the bar are updated before the callback, so a new value set from within it
    // gets its speed from the current state.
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
        // The format multiplies by 100, so 37 of 50 reads "74%". A maximum of 0 shows 0% instead
        // of dividing by it.
        progressText->SetText(FormatComposite("{0:0%}", {max == 0 ? 0.0f : _value / max}));
    }
}

}  // namespace tarvo

/*
 * Turns presses and drags on a track into a value, and the value back into the anchors of a fill
 * and a handle. A pointer position becomes a share of the track, then a share of the range, and
 * ends in `Set`, which stores the value, places the parts and reports. Enabling takes a shorter
 * way that adjusts the stored value and reports nothing.
 */
#include "engine/ui/controls/slider.h"

#include <algorithm>

#include "engine/ui/watched_field.h"

namespace tarvo::engine {

// `Axis()` compares with `BottomToTop`, so the horizontal directions must stay ahead of the
// vertical ones.
void Describe(Enum<SliderDirection>& e) {
    e.Summary("Which way a slider's value grows.")
        .Values({"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
}

void Slider::Describe(Class<Slider>& c) {
    // The hidden fields reach the stored members directly; the properties of the same names go
    // through the setters, which clamp, place the parts and report.
    c.Base<Selectable>()
        .Summary(
            "A value in a range, shown by a fill and a handle and set by pressing or dragging.")
        .Field("minValue", &Slider::minValue_, kHidden, "the value at the start of the bar")
        .Field("maxValue", &Slider::maxValue_, kHidden, "the value at the end of the bar")
        .Field("wholeNumbers", &Slider::wholeNumbers_, kHidden,
               "whether the value is rounded to whole numbers")
        .Field("value", &Slider::value_, kHidden,
               "the value that it starts with, kept within minValue and maxValue")
        .Property("minValue", &Slider::MinValue, &Slider::SetMinValue, kNotAuthored,
                  "the least value; the value is set anew within the range")
        .Property("maxValue", &Slider::MaxValue, &Slider::SetMaxValue, kNotAuthored,
                  "the greatest value; the value is set anew within the range")
        .Property("wholeNumbers", &Slider::WholeNumbers, &Slider::SetWholeNumbers, kNotAuthored,
                  "whether the value is rounded to whole numbers")
        .Property("value", &Slider::GetValue, &Slider::SetValue, kNotAuthored,
                  "the value, clamped to the range; setting it reports a change")
        .Property("normalizedValue", &Slider::NormalizedValue, &Slider::SetNormalizedValue,
                  kNotAuthored, "the value as a share of the range, from 0 to 1")
        .Method("Set", &Slider::Set,
                "sets the value, clamped and rounded; reports a change only if the flag given is "
                "true");
    DescribeWatched<&Slider::fillRect, &Slider::PlaceParts>(
        c, "fillRect", "the rectangle that fills up to the value, across its parent");
    DescribeWatched<&Slider::handleRect, &Slider::PlaceParts>(
        c, "handleRect", "the rectangle placed at the value, along its parent");
    DescribeWatched<&Slider::direction, &Slider::PlaceParts>(c, "direction",
                                                             "which way the value grows");
    WiredEvent<float>::Describe<&Slider::onValueChanged>(
        c, "onValueChanged", "raised with the new value when it changes");
}

void Slider::Set(float input, bool sendCallback) {
    const float value = Admissible(input);
    // The new value is stored before anyone is told, so a handler that reads the slider sees it.
    // An equal value ends here, with no placing and no report.
    if (std::exchange(value_, value) == value) return;
    PlaceParts();
    if (sendCallback) onValueChanged(value);
}

void Slider::PlaceParts() {
    if (!IsCreated()) return;
    const float at = Oriented(NormalizedValue());
    // At a share of 0.25 from right to left, `at` is 0.75 and the fill runs from 0.75 to 1. The
    // smaller end must come first, as it becomes the lower anchor.
    Stretch(fillRect, std::min(Oriented(0), at), std::max(Oriented(0), at));
    Stretch(handleRect, at, at);
}

void Slider::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    grip_ = 0;
    if (handleRect &&
        RectContainsScreenPoint(*handleRect, event.position, event.pressCamera.Get())) {
        // Keeps the handle from jumping to the pointer: taken at 0.53 while it stands at 0.5, the
        // grip is 0.03, and a drag to 0.63 gives 0.6.
        grip_ = TrackShareAt(event).value_or(0) - Oriented(NormalizedValue());
    } else {
        // A press beside the handle moves the value there at once, with a grip of 0.
        OnDrag(event);
    }
}

void Slider::OnDrag(PointerEvent& event) {
    if (!Reacts()) return;
    // `Oriented` undoes itself, so it also turns a track share into a range share. A pointer
    // beyond the track is held to the range by `Set`.
    if (const auto share = TrackShareAt(event)) SetNormalizedValue(Oriented(*share - grip_));
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // The starting value may lie outside the range.
    value_ = Admissible(value_);
    PlaceParts();
}

float Slider::Oriented(float share) const {
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    return reversed ? 1 - share : share;
}

float Slider::Admissible(float value) const {
    value = Clamp(value, minValue_, maxValue_);
    // In the default rounding mode halves go to the even number: 2.5 becomes 2 and 3.5 becomes 4.
    return wholeNumbers_ ? std::nearbyint(value) : value;
}

// Across the axis the anchors stay at 0 and 1, so the part spans its parent; equal ends pin it to
// one line.
void Slider::Stretch(Ref<Transform> part, float from, float to) const {
    Vector2 min(0);
    Vector2 max(1);
    min[Axis()] = from;
    max[Axis()] = to;
    if (part) part->SetAnchorMin(min);
    if (part) part->SetAnchorMax(max);
}

std::optional<float> Slider::TrackShareAt(const PointerEvent& event) const {
    const Ref<Transform> part = handleRect ? handleRect : fillRect;
    const Transform& track = part && part->Parent() ? *part->Parent() : GetTransform();
    const Rect rect = track.GetRect();
    const auto point = ScreenPointToLocal(track, event.position, event.pressCamera.Get());
    // An empty track would divide by zero.
    if (!point || !(rect.Size()[Axis()] > 0)) return std::nullopt;
    return (*point - rect.Min())[Axis()] / rect.Size()[Axis()];
}

}  // namespace tarvo::engine

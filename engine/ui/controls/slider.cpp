#include "engine/ui/controls/slider.h"

#include <algorithm>

#include "engine/ui/watched_field.h"

namespace tarvo::engine {

void Describe(Enum<SliderDirection>& e) {
    e.Values({"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
}

void Slider::Describe(Class<Slider>& c) {
    c.Base<Selectable>()
        .Field("minValue", &Slider::minValue_, kHidden)
        .Field("maxValue", &Slider::maxValue_, kHidden)
        .Field("wholeNumbers", &Slider::wholeNumbers_, kHidden)
        .Field("value", &Slider::value_, kHidden)
        .Property("minValue", &Slider::MinValue, &Slider::SetMinValue, kNotAuthored)
        .Property("maxValue", &Slider::MaxValue, &Slider::SetMaxValue, kNotAuthored)
        .Property("wholeNumbers", &Slider::WholeNumbers, &Slider::SetWholeNumbers, kNotAuthored)
        .Property("value", &Slider::GetValue, &Slider::SetValue, kNotAuthored)
        .Property("normalizedValue", &Slider::NormalizedValue, &Slider::SetNormalizedValue,
                  kNotAuthored)
        .Method("Set", &Slider::Set);
    DescribeWatched<&Slider::fillRect, &Slider::PlaceParts>(c, "fillRect");
    DescribeWatched<&Slider::handleRect, &Slider::PlaceParts>(c, "handleRect");
    DescribeWatched<&Slider::direction, &Slider::PlaceParts>(c, "direction");
    WiredEvent<float>::Describe<&Slider::onValueChanged>(c, "onValueChanged");
}

void Slider::Set(float input, bool sendCallback) {
    const float value = Admissible(input);
    if (std::exchange(value_, value) == value) return;
    PlaceParts();
    if (sendCallback) onValueChanged(value);
}

void Slider::PlaceParts() {
    if (!IsCreated()) return;
    const float at = Oriented(NormalizedValue());
    Stretch(fillRect, std::min(Oriented(0), at), std::max(Oriented(0), at));
    Stretch(handleRect, at, at);
}

void Slider::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    grip_ = 0;
    if (handleRect &&
        RectContainsScreenPoint(*handleRect, event.position, event.pressCamera.Get())) {
        grip_ = TrackShareAt(event).value_or(0) - Oriented(NormalizedValue());
    } else {
        OnDrag(event);
    }
}

void Slider::OnDrag(PointerEvent& event) {
    if (!Reacts()) return;
    if (const auto share = TrackShareAt(event)) SetNormalizedValue(Oriented(*share - grip_));
}

void Slider::OnEnable() {
    Selectable::OnEnable();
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
    return wholeNumbers_ ? std::nearbyint(value) : value;
}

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
    if (!point || !(rect.Size()[Axis()] > 0)) return std::nullopt;
    return (*point - rect.Min())[Axis()] / rect.Size()[Axis()];
}

}  // namespace tarvo::engine

// A value in a range, shown by a fill and a handle and set by pressing or dragging. Each of the two
// runs the length of its own parent, through its anchors.
#pragma once

#include <utility>

#include "engine/ui/controls/selectable.h"
#include "engine/ui/events/wired_event.h"

namespace tarvo::engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
void Describe(Enum<SliderDirection>& e);

class Slider : public Selectable, public IPotentialDragHandler, public IDragHandler {
public:
    static void Describe(Class<Slider>& c);

    float GetValue() const { return value_; }
    void SetValue(float value) { Set(value, true); }
    // Clamps, rounds, stores and shows the value; if it is a new one, reports it when asked to.
    virtual void Set(float input, bool sendCallback);
    // From 0 at the minimum to 1 at the maximum.
    float NormalizedValue() const { return InverseLerp(minValue_, maxValue_, value_); }
    void SetNormalizedValue(float share) { SetValue(Lerp(minValue_, maxValue_, share)); }

    // These three set the value anew.
    float MinValue() const { return minValue_; }
    void SetMinValue(float value) { Limit(minValue_, value); }
    float MaxValue() const { return maxValue_; }
    void SetMaxValue(float value) { Limit(maxValue_, value); }
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole) { Limit(wholeNumbers_, whole); }

    // Call after changing a field.
    void PlaceParts();

    void OnPointerDown(PointerEvent& event) override;
    void OnInitializePotentialDrag(PointerEvent& event) override { event.useDragThreshold = false; }
    void OnDrag(PointerEvent& event) override;
    void OnEnable() override;

    Ref<Transform> fillRect;
    Ref<Transform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    WiredEvent<float> onValueChanged;

private:
    template <class T>
    void Limit(T& limit, T value) {
        if (std::exchange(limit, value) == value) return;
        SetValue(value_);
        PlaceParts();
    }

    int Axis() const { return direction >= SliderDirection::BottomToTop ? 1 : 0; }
    // Between a share of the range and a share of the track from its left or bottom, both ways.
    float Oriented(float share) const;
    float Admissible(float value) const;
    void Stretch(Ref<Transform> part, float from, float to) const;
    std::optional<float> TrackShareAt(const PointerEvent& event) const;

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    // Where the handle was taken hold of, as a share of the track.
    float grip_ = 0;
};

}  // namespace tarvo::engine

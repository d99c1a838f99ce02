// How much room an element asks of the layout group that it is in.
#pragma once

#include "engine/scene/transform.h"

namespace tarvo::engine {

// Along one axis. `flexible` is the element's share of the room that is left over.
struct LayoutSize {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
};

// For components whose content has a size of its own. Axis 0 is the width and 1 the height; by the
// time the height is asked for, the width has been settled.
class ILayoutSource {
public:
    virtual LayoutSize MeasureLayout(int axis) = 0;

protected:
    ~ILayoutSource() = default;
};

// The most that an object's enabled sources and its unsliced image ask for, unless a LayoutElement
// says otherwise.
LayoutSize MeasureElement(const Transform& element, int axis);

// Overrides what the other components of its object ask for. A negative size overrides nothing.
class LayoutElement : public Component {
public:
    static void Describe(Class<LayoutElement>& c);

    // Call after changing a field.
    void SetDirty();

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

    // The group leaves the object alone.
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

}  // namespace tarvo::engine

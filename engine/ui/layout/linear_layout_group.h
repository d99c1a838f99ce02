// Groups that put their children in a row, from left to right, or in a column, from the top down.
#pragma once

#include "engine/ui/layout/layout_group.h"

namespace tarvo::engine {

class LinearLayoutGroup : public LayoutGroup {
public:
    static void Describe(Class<LinearLayoutGroup>& c);

    LayoutSize MeasureLayout(int axis) override;

    float spacing = 0;
    // The group sizes the children by what they ask for; otherwise they keep their own sizes.
    bool childControlWidth = false;
    bool childControlHeight = false;
    // Every child takes a share of the room that is left over.
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

protected:
    explicit LinearLayoutGroup(int mainAxis) : mainAxis_(mainAxis) {}

private:
    void Arrange(int axis) override;
    void ArrangeAlong(int axis);
    void ArrangeAcross(int axis);

    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    LayoutSize SizeOf(const Transform& item, int axis) const;
    LayoutSize ContentSize(int axis);
    void PlaceInSlot(Ref<Transform> item, int axis, float offset, float slot) const;

    int mainAxis_;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
    static void Describe(Class<HorizontalLayoutGroup>& c);
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
    static void Describe(Class<VerticalLayoutGroup>& c);
};

}  // namespace tarvo::engine

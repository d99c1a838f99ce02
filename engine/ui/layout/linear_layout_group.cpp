/*
 * Arranges children in one line along mainAxis_, 0 for a row and 1 for a column. Along that axis
 * sizes add up and share the room; across it each child is fitted alone. Measuring and arranging
 * both rest on SizeOf, so what the group asks for matches what it hands out.
 */
#include "engine/ui/layout/linear_layout_group.h"

#include <algorithm>

#include "engine/ui/watched_field.h"

namespace tarvo::engine {

void LinearLayoutGroup::Describe(Class<LinearLayoutGroup>& c) {
    using Self = LinearLayoutGroup;
    c.Base<LayoutGroup>().Summary("Puts its children in a row or in a column.");
    DescribeWatched<&Self::spacing, &Self::SetDirty>(
        c, "spacing", "the space between children, in units; negative lets them overlap");
    DescribeWatched<&Self::childControlWidth, &Self::SetDirty>(
        c, "childControlWidth", "whether it sizes the children's widths by what they ask for");
    DescribeWatched<&Self::childControlHeight, &Self::SetDirty>(
        c, "childControlHeight", "whether it sizes the children's heights by what they ask for");
    DescribeWatched<&Self::childForceExpandWidth, &Self::SetDirty>(
        c, "childForceExpandWidth", "whether every child takes a share of the width left over");
    DescribeWatched<&Self::childForceExpandHeight, &Self::SetDirty>(
        c, "childForceExpandHeight", "whether every child takes a share of the height left over");
}

void HorizontalLayoutGroup::Describe(Class<HorizontalLayoutGroup>& c) {
    c.Base<LinearLayoutGroup>().Summary("Puts its children in a row, from left to right.");
}

void VerticalLayoutGroup::Describe(Class<VerticalLayoutGroup>& c) {
    c.Base<LinearLayoutGroup>().Summary("Puts its children in a column, from the top down.");
}

LayoutSize LinearLayoutGroup::MeasureLayout(int axis) {
    const LayoutSize content = ContentSize(axis);
    // Padding is a length and the flexible value a weight, so padding is not added to it.
    return {content.min + PaddingAlong(axis), content.preferred + PaddingAlong(axis),
            content.flexible};
}

LayoutSize LinearLayoutGroup::SizeOf(const Transform& item, int axis) const {
    const float own = item.GetRect().Size()[axis];
    // A child whose size is not controlled has equal least and preferred sizes, so its slot cannot
    // shrink.
    LayoutSize size = Controls(axis) ? MeasureElement(item, axis) : LayoutSize{own, own, 0};
    if (axis == 0 ? childForceExpandWidth : childForceExpandHeight) {
        // Raises the weight to at least 1; a child that asks for 3 keeps 3.
        size.flexible = std::max(size.flexible, 1.0f);
    }
    return size;
}

LayoutSize LinearLayoutGroup::ContentSize(int axis) {
    LayoutSize total;
    float gap = 0;
    for (const Ref<Transform>& item : Items()) {
        if (!item) continue;
        const LayoutSize size = SizeOf(*item, axis);
        if (axis == mainAxis_) {
            total = {total.min + gap + size.min, total.preferred + gap + size.preferred,
                     total.flexible + size.flexible};
        } else {
            total = {std::max(total.min, size.min), std::max(total.preferred, size.preferred),
                     std::max(total.flexible, size.flexible)};
        }
        // Set only after a child has been counted, so three children have two gaps.
        gap = spacing;
    }
    return total;
}

void LinearLayoutGroup::Arrange(int axis) {
    axis == mainAxis_ ? ArrangeAlong(axis) : ArrangeAcross(axis);
}

// Short of room, all shrink alike towards their least sizes; spare room goes to the flexible.
void LinearLayoutGroup::ArrangeAlong(int axis) {
    const LayoutSize content = ContentSize(axis);
    // How far the room reaches from the least total to the preferred one. Children of 50 to 100
    // and 100 to 200 with spacing 10 total 160 to 310; a room of 235 gives 0.5, so slots of 75 and
    // 150.
    const float comfort = InverseLerp(content.min, content.preferred, Room(axis));
    const float spare = std::max(Room(axis) - content.preferred, 0.0f);
    // Spare room of 100 with weights 1 and 3 makes a share of 25, adding 25 and 75.
    const float share = content.flexible > 0 ? spare / content.flexible : 0;
    // Flexible children use up the spare room, so alignment matters only when there are none.
    float offset = content.flexible > 0 ? 0 : Lead(axis, spare);
    for (const Ref<Transform>& item : Items()) {
        if (!item) continue;
        const LayoutSize size = SizeOf(*item, axis);
        const float slot = Lerp(size.min, size.preferred, comfort) + size.flexible * share;
        PlaceInSlot(item, axis, offset, slot);
        offset += slot + spacing;
    }
}

void LinearLayoutGroup::ArrangeAcross(int axis) {
    const float room = Room(axis);
    for (const Ref<Transform>& item : Items()) {
        if (!item) continue;
        const LayoutSize size = SizeOf(*item, axis);
        const float wanted = size.flexible > 0 ? room : std::min(room, size.preferred);
        // The least size wins even over the room: with a minimum of 100 in a room of 80 the slot
        // is 100, and the child overflows.
        const float slot = std::max(size.min, wanted);
        PlaceInSlot(item, axis, Lead(axis, room - slot), slot);
    }
}

void LinearLayoutGroup::PlaceInSlot(Ref<Transform> item, int axis, float offset, float slot) const {
    // An uncontrolled child keeps its size and is aligned within its slot: 60 in a slot of 100
    // leaves 40 for Lead to divide. The callers have already ruled out a null item.
    const float size = Controls(axis) ? slot : item->GetRect().Size()[axis];
    Place(item, axis, offset + Lead(axis, slot - size), size);
}

}  // namespace tarvo::engine

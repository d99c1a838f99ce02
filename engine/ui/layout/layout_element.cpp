/*
 * Works out how much room one object asks for along an axis. MeasureElement merges the object's
 * image and layout sources by taking the largest of each size, then lets an enabled LayoutElement
 * replace single values. Changes to a LayoutElement only mark the groups concerned; the measuring
 * happens when a group is measured or arranged.
 */
#include "engine/ui/layout/layout_element.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/watched_field.h"

namespace tarvo::engine {
namespace {

void Override(float& size, float with) {
    // Zero is a real override; only a negative value leaves the size as it was.
    if (with >= 0) size = with;
}

}  // namespace

LayoutSize MeasureElement(const Transform& element, int axis) {
    LayoutSize size;
    const auto* const image = element.GetSceneObject().GetComponent<Image>();
    if (image && image->IsEnabled() && image->GetImageType() == ImageType::Simple) {
        // Only the preferred size is set, so a picture alone can still be shrunk to nothing.
        size.preferred = image->NativeSize()[axis];
    }
    for (const auto& component : element.GetSceneObject().Components()) {
        // The interface is not a Component, so it takes a cast across to find it. A nested
        // LayoutGroup is a source too, which carries the measuring down the tree.
        auto* const source = dynamic_cast<ILayoutSource*>(component.get());
        if (!source || !component->IsEnabled()) continue;
        const LayoutSize asked = source->MeasureLayout(axis);
        // Each field is compared by itself: {20, 50, 0} and {30, 40, 1} give {30, 50, 1}.
        size = {std::max(size.min, asked.min), std::max(size.preferred, asked.preferred),
                std::max(size.flexible, asked.flexible)};
    }
    const auto* const given = element.GetSceneObject().GetComponent<LayoutElement>();
    if (given && given->IsEnabled()) {
        // This comes after the merging so that it can also lower a size: a preferred width of 0
        // beats a picture 64 wide.
        Override(size.min, axis == 0 ? given->minWidth : given->minHeight);
        Override(size.preferred, axis == 0 ? given->preferredWidth : given->preferredHeight);
        Override(size.flexible, axis == 0 ? given->flexibleWidth : given->flexibleHeight);
    }
    // Keeps the preferred size from falling below the least one, since LinearLayoutGroup
    // interpolates from one to the other. A minimum of 80 with a preferred 50 gives 80.
    size.preferred = std::max(size.preferred, size.min);
    return size;
}

void LayoutElement::Describe(Class<LayoutElement>& c) {
    using Self = LayoutElement;
    c.Base<Component>().Summary(
        "Says how much room its object asks of the layout group it is in, over what its other "
        "components ask; a negative size overrides nothing.");
    DescribeWatched<&Self::ignoreLayout, &Self::SetDirty>(c, "ignoreLayout",
                                                          "whether the group leaves it alone");
    DescribeWatched<&Self::minWidth, &Self::SetDirty>(
        c, "minWidth",
        "the least width it takes, in units; negative leaves its other components' to "
        "count");
    DescribeWatched<&Self::minHeight, &Self::SetDirty>(
        c, "minHeight",
        "the least height it takes, in units; negative leaves its other components' to count");
    DescribeWatched<&Self::preferredWidth, &Self::SetDirty>(
        c, "preferredWidth",
        "the width it asks for, in units, while there is room; negative leaves its other "
        "components' to count");
    DescribeWatched<&Self::preferredHeight, &Self::SetDirty>(
        c, "preferredHeight",
        "the height it asks for, in units, while there is room; negative leaves its other "
        "components' to count");
    DescribeWatched<&Self::flexibleWidth, &Self::SetDirty>(
        c, "flexibleWidth",
        "its share of the width left over once every preferred width is met, weighed against the "
        "other children's; 0 takes none");
    DescribeWatched<&Self::flexibleHeight, &Self::SetDirty>(
        c, "flexibleHeight",
        "its share of the height left over once every preferred height is met, weighed against the "
        "other children's; 0 takes none");
}

void LayoutElement::SetDirty() {
    // Before creation nothing is marked; OnEnable calls this again.
    if (IsCreated()) LayoutGroup::MarkForRebuild(GetTransform());
}

}  // namespace tarvo::engine

/*
 * Lays children out in equal cells, ignoring what they ask for themselves. Measuring and arranging
 * both take the column and row counts from Cells and turn counts into lengths with Span. A
 * flexible grid counts columns from its current width, so that width must be settled before its
 * height is measured or arranged.
 */
#include "engine/ui/layout/grid_layout_group.h"

#include <algorithm>

#include "engine/ui/watched_field.h"

namespace tarvo::engine {

void Describe(Enum<GridConstraint>& e) {
    e.Summary(
         "How a grid counts its columns: as many as its width holds, or a fixed number of "
         "columns or of rows.")
        .Values({"Flexible", "FixedColumnCount", "FixedRowCount"});
}

void GridLayoutGroup::Describe(Class<GridLayoutGroup>& c) {
    using Self = GridLayoutGroup;
    c.Base<LayoutGroup>().Summary(
        "Puts its children into cells of one size, row by row from the top left.");
    DescribeWatched<&Self::cellSize, &Self::SetDirty>(c, "cellSize", "the size of every cell");
    DescribeWatched<&Self::spacing, &Self::SetDirty>(c, "spacing",
                                                     "the space between cells, across and down");
    DescribeWatched<&Self::constraint, &Self::SetDirty>(c, "constraint",
                                                        "how it counts its columns");
    DescribeWatched<&Self::constraintCount, &Self::SetDirty>(
        c, "constraintCount", "the number of columns or rows that a fixed constraint keeps");
}

LayoutSize GridLayoutGroup::MeasureLayout(int axis) {
    const int count = static_cast<int>(Items().size());
    // The width of a flexible grid decides its columns, so it cannot follow from them.
    if (axis == 0 && constraint == GridConstraint::Flexible) {
        // At least one column, at best all in one row: five cells of 100 with spacing 10 give 100
        // and 540, plus padding.
        return {PaddingAlong(0) + Span(0, std::min(count, 1)), PaddingAlong(0) + Span(0, count), 0};
    }
    const float size = PaddingAlong(axis) + Span(axis, Cells()[axis]);
    return {size, size, 0};
}

void GridLayoutGroup::Arrange(int axis) {
    const glm::ivec2 cells = Cells();
    const float lead = Lead(axis, Room(axis) - Span(axis, cells[axis]));
    int index = 0;
    for (const Ref<Transform>& item : Items()) {
        // With three columns, index 4 lands in column 1 of row 1. A destroyed item still uses up
        // its cell, so later ones do not shift.
        const int cell = axis == 0 ? index % cells.x : index / cells.x;
        Place(item, axis, lead + cell * (cellSize[axis] + spacing[axis]), cellSize[axis]);
        ++index;
    }
}

glm::ivec2 GridLayoutGroup::Cells() {
    const int count = static_cast<int>(Items().size());
    if (count == 0) return {0, 0};
    // Division rounded up: 7 children in lines of 3 make 6 / 3 + 1 = 3 lines.
    const auto linesOf = [count](int length) { return (count - 1) / std::max(length, 1) + 1; };
    int columns = constraintCount;
    if (constraint == GridConstraint::FixedRowCount) columns = linesOf(constraintCount);
    if (constraint == GridConstraint::Flexible) {
        // The last column needs no gap after it, hence the extra spacing: a room of 320 gives 330
        // / 110 = 3 columns. The small addend keeps rounding from losing a column that just fits.
        columns = FloorToInt((Room(0) + spacing.x + 0.001f) / (cellSize.x + spacing.x));
    }
    // Capped at the child count, so that alignment sees only columns in use.
    columns = Clamp(columns, 1, count);
    return {columns, linesOf(columns)};
}

float GridLayoutGroup::Span(int axis, int cells) const {
    return cells == 0 ? 0 : cells * (cellSize[axis] + spacing[axis]) - spacing[axis];
}

}  // namespace tarvo::engine

// Puts its children into cells of one size, row by row from the top left.
#pragma once

#include "engine/ui/layout/layout_group.h"

namespace tarvo::engine {

// A flexible grid has as many columns as its width holds.
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
void Describe(Enum<GridConstraint>& e);

class GridLayoutGroup : public LayoutGroup {
public:
    static void Describe(Class<GridLayoutGroup>& c);

    LayoutSize MeasureLayout(int axis) override;

    Vector2 cellSize{100};
    Vector2 spacing;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

private:
    void Arrange(int axis) override;

    // The columns and the rows in use.
    glm::ivec2 Cells();
    float Span(int axis, int cells) const;
};

}  // namespace tarvo::engine

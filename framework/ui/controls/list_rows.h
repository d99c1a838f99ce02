// The rows of a virtual list in display order: where each lies, and which may be in a viewport.
// Plain arithmetic; TList gives them views.
#pragma once

#include <memory>
#include <unordered_map>

#include "framework/core/prelude.h"

namespace tarvo {

class TListItem;

struct TListDataItem {
    int id;
    int score;
    // Along the axis.
    float size;

    // -1 once it has been removed.
    int index = -1;
    // Its leading edge from the content's start, and its column's place across the axis.
    double pos = 0;
    float inversePos = 0;
    // The furthest trailing edge of this row and all before it: a row may be longer than its line.
    double reach = 0;
    // Up to this row no size is negative and no line begins before the one above it, which is what
    // searching needs.
    bool isRegular = true;

    // Its leading edge in the viewport, while it has a view.
    double shouldPos = 0;
    bool isSelected = false;
    Ref<TListItem> item;
};

class ListRows {
public:
    // Shared, so that a row outlives a callback that removes it.
    using Row = std::shared_ptr<TListDataItem>;

    struct Spacing {
        float gap;
        int col;
        float colGap;
        float colSize;
    };

    int Count() const { return static_cast<int>(datas_.size()); }
    const Row& At(int index) const { return datas_[index]; }
    Row Find(int id) const;

    // These leave positions stale from the row's place on, until LayOut.
    void Append(const Row& row);
    // Equal scores go by ascending id in both directions, so a list never reshuffles on refresh.
    void Insert(const Row& row, bool ascending);
    void Remove(const Row& row);
    void Sort(bool ascending);
    void Clear();

    // A line is as long as its first row. Gives the content's length.
    double LayOut(int from, const Spacing& spacing);

    // Places [first, end) that hold every row which touches this stretch of the content.
    std::pair<int, int> Around(double start, double end) const;
    // The first of the rows whose centre is nearest a viewport's, with the content at `offset`.
    const Row& NearestCentre(double offset, float viewport) const;

private:
    std::vector<Row> datas_;
    std::unordered_map<int, Row> datasMap_;
    // The direction that the rows are known to be sorted in.
    std::optional<bool> sortedAscending_;
};

}  // namespace tarvo

/*
 * Keeps rows in display order in a vector, with a map beside it for lookup by id, and both share
 * the same row objects. Insert, Remove and Sort change the order, and LayOut then recomputes
 * indexes, positions and the running values reach and isRegular. Around relies on those values to
 * find a stretch by search, and NearestCentre builds on Around, so both need a layout that is up
 * to date.
 */
#include "framework/ui/controls/list_rows.h"

#include <algorithm>

namespace tarvo {
namespace {

using Row = ListRows::Row;

// More than any rounding: searches widen by this, and callers decide exactly.
constexpr double kSlack = 1;

auto ComesBefore(bool ascending) {
    return [ascending](const Row& a, const Row& b) {
        // For unequal scores, comparing the result with the flag turns the order round: when
        // descending, 5 comes before 3 because (5 < 3) == false.
        return a->score == b->score ? a->id < b->id : (a->score < b->score) == ascending;
    };
}

}  // namespace

Row ListRows::Find(int id) const {
    const auto found = datasMap_.find(id);
    return found == datasMap_.end() ? nullptr : found->second;
}

void ListRows::Append(const Row& row) {
    row->index = Count();
    datas_.push_back(row);
    datasMap_[row->id] = row;
    // The new row goes last whatever its score, so the order can no longer be assumed sorted.
    sortedAscending_.reset();
}

void ListRows::Insert(const Row& row, bool ascending) {
    const auto before = ComesBefore(ascending);
    // An empty list is sorted in either direction, so it takes that of its first insert.
    if (datas_.empty()) sortedAscending_ = ascending;
    if (sortedAscending_ != ascending) sortedAscending_.reset();
    // A script may turn the direction of a list that is filled; that sorts nothing again.
    const auto place = sortedAscending_ ? std::ranges::upper_bound(datas_, row, before)
                                        : std::ranges::find_if(
                                              datas_, [&](const Row& r) { return before(row, r); });
    row->index = static_cast<int>(place - datas_.begin());
    datas_.insert(place, row);
    datasMap_[row->id] = row;
}

void ListRows::Remove(const Row& row) {
    datasMap_.erase(row->id);
    // The index serves directly as the place to erase, so it must be current. Later rows keep
    // their old indexes until LayOut.
    datas_.erase(datas_.begin() + std::exchange(row->index, -1));
}

void ListRows::Sort(bool ascending) {
    std::ranges::sort(datas_, ComesBefore(ascending));
    sortedAscending_ = ascending;
}

void ListRows::Clear() {
    for (const Row& row : datas_) row->index = -1;
    datas_.clear();
    datasMap_.clear();
}

double ListRows::LayOut(int from, const Spacing& spacing) {
    const int col = std::max(spacing.col, 1);
    for (int i = from; i < Count(); ++i) {
        TListDataItem& row = *datas_[i];
        // The line above is represented by its first row: with 3 columns, row 5 looks at row (5 /
        // 3 - 1) * 3 = 0. Rows before `from` must already be laid out, as they are read but not
        // recomputed.
        const TListDataItem* const above = i < col ? nullptr : datas_[(i / col - 1) * col].get();
        row.index = i;
        // With a gap of 10, 2 columns and sizes of 50, rows 0 and 1 lie at 5, rows 2 and 3 at 65,
        // and the content is 120 long.
        row.pos = above ? above->pos + above->size + spacing.gap : spacing.gap / 2;
        row.inversePos = spacing.colGap / 2 + (spacing.colGap + spacing.colSize) * (i % col);

        const TListDataItem& previous = *datas_[std::max(i - 1, 0)];
        const double end = row.pos + row.size;
        row.reach = i == 0 ? end : std::max(previous.reach, end);
        row.isRegular = (i == 0 || previous.isRegular) && row.size >= 0 && row.pos >= previous.pos;
    }
    return datas_.empty() ? 0 : datas_.back()->pos + datas_.back()->size + spacing.gap / 2;
}

std::pair<int, int> ListRows::Around(double start, double end) const {
    // isRegular carries over from row to row, so the last one answers for the whole list. Without
    // that order every row is returned as a candidate.
    if (datas_.empty() || !datas_.back()->isRegular) return {0, Count()};
    // reach never decreases, which allows a binary search even where a long early row extends past
    // later ones.
    const auto first = std::ranges::partition_point(
        datas_, [&](const Row& r) { return r->reach < start - kSlack; });
    const auto last =
        std::find_if_not(first, datas_.end(), [&](const Row& r) { return r->pos <= end + kSlack; });
    return {static_cast<int>(first - datas_.begin()), static_cast<int>(last - datas_.begin())};
}

// Any row's distance bounds the search: one that is nearer has its centre, and so a part of itself,
// within that distance.
const Row& ListRows::NearestCentre(double offset, float viewport) const {
    const auto distance = [&](const Row& row) {
        return std::abs(offset + row->pos + row->size / 2 - viewport / 2);
    };
    const double centre = viewport / 2 - offset;
    // Needs at least one row. With a viewport of 100 and an offset of -150 the centre is 200; a
    // row at 180 of size 60 is 10 away, so only 190 to 210 is searched.
    const double bound = distance(datas_[Clamp(Around(centre, centre).second - 1, 0, Count() - 1)]);
    const auto [first, end] = Around(centre - bound, centre + bound);
    if (first >= end) return datas_.front();
    return *std::ranges::min_element(datas_.begin() + first, datas_.begin() + end, {}, distance);
}

}  // namespace tarvo

// The list's rows, selection and queries. t_list_views.cpp has its views.

#include "framework/ui/controls/t_list.h"

#include <algorithm>

#include "engine/content/object_template.h"
#include "engine/reflect/class.h"

namespace tarvo {

void TList::Describe(Class<TList>& c) {
    c.Base<TScroller>()
        .Summary(
            "A scrolling list of many rows that gives views only to the rows in sight; each "
            "row is an id of the script's choosing with a score to sort by.")
        .Field("itemPrefab", &TList::itemPrefab,
               "the view that every row is drawn with; it is hidden, and copies are pooled")
        .Field("isAutoScrollBottom", &TList::isAutoScrollBottom,
               "whether the list follows a row that is added at the end")
        .Field("isAutoScrollTop", &TList::isAutoScrollTop,
               "whether the list follows a row that is added at the start")
        .Field("autoTime", &TList::autoTime, "how long those scrolls take, in seconds")
        .Field("isUpdateTween", &TList::isUpdateTween,
               "kept for scripts; the list does not read it")
        .Field("sortClock", &TList::sortClock,
               "true puts low scores first, false high ones; equal scores go by id")
        .Field("gap", &TList::gap,
               "the space between rows along the scroll, in units, with half of it at either end")
        .Field("col", &TList::col, "how many rows stand side by side across the scroll")
        .Field("colGap", &TList::colGap, "the space between those columns, in units")
        .Field("colSize", &TList::colSize, "the width of a column across the scroll, in units")
        .Field("selectId", &TList::selectId, kNotAuthored, "the id of the selected row, or -1")
        .Callback("onRenderFunc", &TList::onRenderFunc,
                  "fills a view for a row, given (view, id); must be set before a row shows")
        .Callback("onClickFunc", &TList::onClickFunc,
                  "runs when a row's view is clicked, given (view, id)")
        .Callback("onRecycleFunc", &TList::onRecycleFunc,
                  "runs when a view leaves sight and goes back to the pool, given (view, id)")
        .Callback("onSelectFunc", &TList::onSelectFunc,
                  "runs with the id of a row when it is selected")
        .Callback("onDeSelectFunc", &TList::onDeSelectFunc,
                  "runs with the id of a row when it is no longer selected")
        .Callback("preCheckSelectEvent", &TList::preCheckSelectEvent,
                  "asked with an id before a row is selected; answering false refuses it")
        .Callback("onPositionUpdateFunc", &TList::onPositionUpdateFunc,
                  "runs after each scroll with how far the last row begins beyond the viewport")
        .Callback("onMainShow", &TList::onMainShow,
                  "runs after each scroll with the id of the row nearest the viewport's middle")
        .Method("Init", &TList::Init, "empties the list; rows added from here on wait for InitDone")
        .Method("InitDone", &TList::InitDone, "sorts and shows the rows added since Init")
        .Method("AddData", &TList::AddData,
                "adds a row (id, score, length) or gives a known one its new score; without a "
                "length, or with -1, the row is as long as the view")
        .Method("RemoveData", &TList::RemoveData, "removes the row of an id")
        .Method("UpdateScore", &TList::UpdateScore, "gives a row a new score, and moves it")
        .Method("UpdateSize", &TList::UpdateSize, "gives a row a new length")
        .Method("UpdateData", &TList::UpdateData, "fills a row's view again, if it has one")
        .Method("UpdateAllData", &TList::UpdateAllData, "fills every view in sight again")
        .Method("Clear", &TList::Clear, "removes every row")
        .Method("ClearPool", &TList::ClearPool, "destroys every view, those in use too")
        .Method("ChildSelect", &TList::ChildSelect,
                "selects the row of an id; an unknown id only deselects")
        .Method("PlayStartAnimation", &TList::PlayStartAnimation,
                "reveals the rows in sight one by one, then calls the function given")
        .Method("FinishStartAnimation", &TList::FinishStartAnimation,
                "ends the start animation at once")
        .Method("ScrollToIndex", &TList::ScrollToIndex,
                "scrolls to the row at a 0-based place, over a time in seconds")
        .Method("ScrollToBottom", &TList::ScrollToBottom,
                "scrolls to the end (autoCheck: only when near it already), over a time in seconds")
        .Method(
            "ScrollToTop", &TList::ScrollToTop,
            "scrolls to the start (autoCheck: only when near it already), over a time in seconds")
        .Method("GetPosWithIndex", &TList::GetPosWithIndex,
                "the scroll position at which the row at a 0-based place begins")
        .Method("GetIndex", &TList::GetIndex, "the 0-based place of a row's id, 0 if unknown")
        .Method("GetScore", &TList::GetScore, "the score of a row's id, 0 if unknown")
        .Method("GetIdx", &TList::GetIdx, "the id at a 0-based place, -1 beyond the end")
        .Method("ItemIsActive", &TList::ItemIsActive, "whether the row of an id has a view now")
        .Method("GetItemWithId", &TList::GetItemWithId, "the view of a row's id, or nil")
        .Method("GetAllItem", &TList::GetAllItem, "every view, pooled ones and the template too")
        .Method("Start", &TList::OnStart, "hides the template; runs by itself at the first frame");
}

TListItem& TList::Template() const {
    // Init and AddData reach the template through here, so a list without one fails with an Error
    // that names it.
    if (!itemPrefab) throw Error("the list \"" + Name() + "\" has no itemPrefab");
    return *itemPrefab;
}

void TList::Init() {
    // With the pivot at the top left, a view's place counts from that corner, and further down is
    // a lower y. The template gets its pivot before the pool copies it, so the copies have it too.
    Template().GetTransform().SetPivot({0, 1});
    GetTransform().SetPivot({0, 1});
    // Built only while there is none, so a later Init goes on with the same pool and the same
    // isSelectable. New copies are made from whatever itemPrefab is at that moment.
    if (!prefabPool) {
        const auto create = [this] {
            const Ref view =
                Instantiate(Template().GetSceneObject(), &GetTransform()).GetComponent<TListItem>();
            view->Init(this);
            return view;
        };
        prefabPool.emplace(create, [](Ref<TListItem> view) {
            if (view) Destroy(view->GetSceneObject());
        });
        isSelectable = dynamic_cast<TListItemSelectable*>(&Template()) != nullptr;
    }
    Clear();
    // From here AddData only appends, without sorting, layout or callbacks, which keeps filling a
    // long list cheap.
    isInit = false;
    if (Template().totalDuration > 0) shouldRender = false;
}

void TList::InitDone() {
    isInit = true;
    // An empty list is ready all the same: isInit is set, so later rows are inserted and shown one
    // at a time.
    if (rows_.Count() == 0) return;
    rows_.Sort(sortClock);
    HandleChangeData(0);
    // The pass above runs callbacks, and one of them may have emptied the list; At(0) needs a row.
    if (rows_.Count() == 0) return;
    // A script may set selectId between Init and InitDone to choose the first selection. It is
    // reset before the call because ChildSelect ignores an id that equals selectId: with 7 set, it
    // would return at once and row 7 would never be marked.
    const int wanted = std::exchange(selectId, -1);
    ChildSelect(wanted != -1 ? wanted : rows_.At(0)->id);
}

void TList::AddData(int id, int score, std::optional<float> size) {
    // A known id never gets a second row, and the size given for it is not used. Its score changes
    // only once InitDone has run.
    if (rows_.Find(id)) {
        if (isInit) UpdateScore(id, score);
        return;
    }
    if (size.value_or(-1) == -1) size = GetRectSize(Template().GetTransform().GetRect());
    const Row row = std::make_shared<TListDataItem>(TListDataItem{id, score, *size});
    if (!isInit) return rows_.Append(row);

    rows_.Insert(row, sortClock);
    HandleChangeData(row->index);
    // The first row of an empty list is at both ends; with isAutoScrollBottom on, it counts as
    // added at the end.
    if (isAutoScrollBottom && row->index == rows_.Count() - 1) {
        ScrollToBottom(true, autoTime);
    } else if (row->index == 0) {
        // A row's place in the viewport is the scroll position plus its pos. In a single column
        // the new first row pushes the others on, and lowering currentPos by its length offsets
        // that much of the shift.
        currentPos -= row->size;
        if (isAutoScrollTop) ScrollToTop(true, autoTime);
    }
}

void TList::RemoveData(int id) {
    const Row row = rows_.Find(id);
    if (!row) return;
    const int place = row->index;
    rows_.Remove(row);
    LayOutFrom(place);
    // The row has left rows_ and the rest are laid out before its view goes back, so a callback
    // that this runs finds the list without it. The local Row keeps the data alive until then.
    TakeViewBack(row);
    if (selectId == id) {
        // The selection passes to the row that moved into the place, or to the new last one:
        // removing place 4 of five rows leaves four, and min(4, 3) selects place 3.
        ChildSelect(rows_.Count() > 0 ? rows_.At(std::min(place, rows_.Count() - 1))->id : -1);
    }
    if (rows_.Count() > 0) UpdateCurrentPos();
}

void TList::UpdateScore(int id, int score) {
    const Row row = rows_.Find(id);
    if (!row || row->score == score) return;
    const int place = row->index;
    // The row is out of rows_ while its score changes, so the sorted insert compares it only with
    // rows that are in order.
    rows_.Remove(row);
    row->score = score;
    rows_.Insert(row, sortClock);
    // Only rows from the lower of the two places on can have moved: going from 5 to 2, or from 2
    // to 5, both need layout from 2.
    HandleChangeData(std::min(place, row->index));
}

void TList::UpdateSize(int id, int size) {
    const Row row = rows_.Find(id);
    if (!row) return;
    row->size = static_cast<float>(size);
    LayOutFrom(row->index);
    if (IsRenderable(row)) {
        // Resized before it is rendered, so the script fills the view at its new length.
        ResizeView(*row);
        if (shouldRender) Render(row);
    }
    if (rows_.Count() > 0) UpdateCurrentPos();
}

void TList::UpdateData(int id) {
    if (const Row row = rows_.Find(id); shouldRender && IsRenderable(row)) Render(row);
}

void TList::UpdateAllData() {
    // Goes by id over a separate list of rows, so a render callback may remove rows: UpdateData no
    // longer finds them and skips them.
    for (const Row& row : RowsWithViews()) UpdateData(row->id);
}

void TList::Clear() {
    selectId = -1;
    selected_ = nullptr;
    currentPos = 0;
    // Collected before the rows go, and taken back only after all state is reset, so a callback
    // that adds rows meanwhile adds them to an empty list.
    const std::vector<Row> shown = RowsWithViews();
    rows_.Clear();
    passIsStale_ = true;
    for (const Row& row : shown) TakeViewBack(row);
}

// Moves the rows but not their views; the caller has to run UpdateCurrentPos afterwards. An
// emptied list keeps its last content size.
void TList::LayOutFrom(int place) {
    const double contentSize = rows_.LayOut(place, {gap, col, colGap, colSize});
    if (rows_.Count() > 0) SetContentSize(contentSize);
    passIsStale_ = true;
}

void TList::HandleChangeData(int from) {
    LayOutFrom(from);
    UpdateCurrentPos();
}

void TList::MarkSelected(TListDataItem& row, bool selected) {
    // The row holds the flag for good, since views come and go; the view's copy is set only if
    // there is a view and it is selectable.
    row.isSelected = selected;
    if (auto* view = dynamic_cast<TListItemSelectable*>(row.item.Get()))
        view->isSelected = selected;
}

// `selectId` changes last, so the callbacks see the old one. If one of them selects another row,
// that selection stands.
void TList::ChildSelect(int id) {
    // Asked first, so it also hears of ids that are unknown or already selected, and of -1.
    if (preCheckSelectEvent && !preCheckSelectEvent(id)) return;
    if (id == selectId || !isSelectable) return;

    if (const Row old = rows_.Find(selectId)) {
        MarkSelected(*old, false);
        onDeSelectFunc(old->id);
        UpdateData(old->id);
    }
    const Row row = rows_.Find(id);
    if (!row) return;
    // Usually this is the old row, unmarked already. If onDeSelectFunc selected another row
    // meanwhile, that one is unmarked here, so two rows never stay marked.
    if (const Row other = std::exchange(selected_, row)) MarkSelected(*other, false);
    MarkSelected(*row, true);
    onSelectFunc(id);
    UpdateData(id);
    // If onSelectFunc(2) selected row 3, selected_ is row 3 by now and selectId stays 3. The index
    // test leaves out a row that a callback has removed.
    if (selected_ == row && row->index >= 0) selectId = id;
}

void TList::ScrollToIndex(int index, float time) {
    // Stops half a gap before the row. With a gap of 15 the first row begins at 7.5, so its target
    // is -7.5 + 7.5 = 0, the very start.
    if (rows_.Count() > 0) ScrollToPos(gap / 2 + GetPosWithIndex(index), time);
}

void TList::ScrollToBottom(bool autoCheck, float time) {
    if (rows_.Count() == 0) return;
    const TListDataItem& last = *rows_.At(rows_.Count() - 1);
    // Near means that the last row begins less than its own length beyond the viewport's end. For
    // a length of 100 and a viewport of 600, a row that begins at 650 is followed, one at 750 is
    // not.
    if (!autoCheck || last.size > passPos_ + last.pos - maskSize) ScrollToIndex(last.index, time);
}

void TList::ScrollToTop(bool autoCheck, float time) {
    if (rows_.Count() == 0) return;
    const TListDataItem& first = *rows_.At(0);
    // Near means that the first row begins less than twice its length before the viewport: with a
    // length of 100, -150 still scrolls and -250 does not.
    if (!autoCheck || passPos_ + first.pos + 2 * first.size > 0) ScrollToIndex(0, time);
}

double TList::GetPosWithIndex(int index) const {
    // Without rows the clamp below would have no valid range. With rows, an index outside them
    // takes the nearest end.
    if (rows_.Count() == 0) throw Error("the list has no rows");
    return -rows_.At(Clamp(index, 0, rows_.Count() - 1))->pos;
}

int TList::GetIndex(int id) const {
    // 0 is also the first row's place, so the answer alone does not show whether the id is known.
    const Row row = rows_.Find(id);
    return row ? row->index : 0;
}

int TList::GetScore(int id) const {
    const Row row = rows_.Find(id);
    return row ? row->score : 0;
}

int TList::GetIdx(int index) const {
    if (index < 0) throw Error("the index is negative");
    return index < rows_.Count() ? rows_.At(index)->id : -1;
}

TListItem* TList::GetItemWithId(int id) const {
    const Row row = rows_.Find(id);
    return row ? row->item.Get() : nullptr;
}

std::vector<TListItem*> TList::GetAllItem() const {
    return GetSceneObject().GetComponentsInChildren<TListItem>(true);
}

void TCircleList::Describe(Class<TCircleList>& c) {
    c.Base<TList>()
        .Summary(
            "A vertical TList whose rows bend to the right along an arc towards both ends; rows at "
            "the middle of the viewport stay at the left edge.")
        .Field("length", &TCircleList::length,
               "the arc's radius in widths of the list; it is never less than half the list's "
               "height");
}

Vector2 TCircleList::AnchoredPositionOf(const TListDataItem& row) const {
    const Rect rect = GetTransform().GetRect();
    const double radius = std::max(rect.height / 2, length * rect.width);
    // The distance of the row's centre from the viewport's middle bends it right by r - sqrt(r² -
    // d²). For a list 300 wide and 600 high with length 2, r is 600: a row in the middle gets x =
    // 0, one centred on the edge 600 - 519.6 = 80.4. Further out than r, the inner max keeps the
    // root real and x stays at r.
    const double fromMiddle = rect.height / 2 - (row.shouldPos + row.size / 2);
    return {radius - std::sqrt(std::max(radius * radius - fromMiddle * fromMiddle, 0.0)),
            -row.shouldPos};
}

}  // namespace tarvo

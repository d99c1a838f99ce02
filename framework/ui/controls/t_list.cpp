// The list's rows, selection and queries. t_list_views.cpp has its views.

#include "framework/ui/controls/t_list.h"

#include <algorithm>

#include "engine/content/object_template.h"
#include "engine/reflect/class.h"

namespace tarvo {

void TList::Describe(Class<TList>& c) {
    c.Base<TScroller>()
        .Field("itemPrefab", &TList::itemPrefab)
        .Field("isAutoScrollBottom", &TList::isAutoScrollBottom)
        .Field("isAutoScrollTop", &TList::isAutoScrollTop)
        .Field("autoTime", &TList::autoTime)
        .Field("isUpdateTween", &TList::isUpdateTween)
        .Field("sortClock", &TList::sortClock)
        .Field("gap", &TList::gap)
        .Field("col", &TList::col)
        .Field("colGap", &TList::colGap)
        .Field("colSize", &TList::colSize)
        .Field("selectId", &TList::selectId, kNotAuthored)
        .Callback("onRenderFunc", &TList::onRenderFunc)
        .Callback("onClickFunc", &TList::onClickFunc)
        .Callback("onRecycleFunc", &TList::onRecycleFunc)
        .Callback("onSelectFunc", &TList::onSelectFunc)
        .Callback("onDeSelectFunc", &TList::onDeSelectFunc)
        .Callback("preCheckSelectEvent", &TList::preCheckSelectEvent)
        .Callback("onPositionUpdateFunc", &TList::onPositionUpdateFunc)
        .Callback("onMainShow", &TList::onMainShow)
        .Method("Init", &TList::Init)
        .Method("InitDone", &TList::InitDone)
        .Method("AddData", &TList::AddData)
        .Method("RemoveData", &TList::RemoveData)
        .Method("UpdateScore", &TList::UpdateScore)
        .Method("UpdateSize", &TList::UpdateSize)
        .Method("UpdateData", &TList::UpdateData)
        .Method("UpdateAllData", &TList::UpdateAllData)
        .Method("Clear", &TList::Clear)
        .Method("ClearPool", &TList::ClearPool)
        .Method("ChildSelect", &TList::ChildSelect)
        .Method("PlayStartAnimation", &TList::PlayStartAnimation)
        .Method("FinishStartAnimation", &TList::FinishStartAnimation)
        .Method("ScrollToIndex", &TList::ScrollToIndex)
        .Method("ScrollToBottom", &TList::ScrollToBottom)
        .Method("ScrollToTop", &TList::ScrollToTop)
        .Method("GetPosWithIndex", &TList::GetPosWithIndex)
        .Method("GetIndex", &TList::GetIndex)
        .Method("GetScore", &TList::GetScore)
        .Method("GetIdx", &TList::GetIdx)
        .Method("ItemIsActive", &TList::ItemIsActive)
        .Method("GetItemWithId", &TList::GetItemWithId)
        .Method("GetAllItem", &TList::GetAllItem)
        .Method("Start", &TList::OnStart);
}

TListItem& TList::Template() const {
    if (!itemPrefab) throw Error("the list \"" + Name() + "\" has no itemPrefab");
    return *itemPrefab;
}

void TList::Init() {
    Template().GetTransform().SetPivot({0, 1});
    GetTransform().SetPivot({0, 1});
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
    isInit = false;
    if (Template().totalDuration > 0) shouldRender = false;
}

void TList::InitDone() {
    isInit = true;
    if (rows_.Count() == 0) return;
    rows_.Sort(sortClock);
    HandleChangeData(0);
    if (rows_.Count() == 0) return;
    const int wanted = std::exchange(selectId, -1);
    ChildSelect(wanted != -1 ? wanted : rows_.At(0)->id);
}

void TList::AddData(int id, int score, std::optional<float> size) {
    if (rows_.Find(id)) {
        if (isInit) UpdateScore(id, score);
        return;
    }
    if (size.value_or(-1) == -1) size = GetRectSize(Template().GetTransform().GetRect());
    const Row row = std::make_shared<TListDataItem>(TListDataItem{id, score, *size});
    if (!isInit) return rows_.Append(row);

    rows_.Insert(row, sortClock);
    HandleChangeData(row->index);
    if (isAutoScrollBottom && row->index == rows_.Count() - 1) {
        ScrollToBottom(true, autoTime);
    } else if (row->index == 0) {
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
    TakeViewBack(row);
    if (selectId == id) {
        ChildSelect(rows_.Count() > 0 ? rows_.At(std::min(place, rows_.Count() - 1))->id : -1);
    }
    if (rows_.Count() > 0) UpdateCurrentPos();
}

void TList::UpdateScore(int id, int score) {
    const Row row = rows_.Find(id);
    if (!row || row->score == score) return;
    const int place = row->index;
    rows_.Remove(row);
    row->score = score;
    rows_.Insert(row, sortClock);
    HandleChangeData(std::min(place, row->index));
}

void TList::UpdateSize(int id, int size) {
    const Row row = rows_.Find(id);
    if (!row) return;
    row->size = static_cast<float>(size);
    LayOutFrom(row->index);
    if (IsRenderable(row)) {
        ResizeView(*row);
        if (shouldRender) Render(row);
    }
    if (rows_.Count() > 0) UpdateCurrentPos();
}

void TList::UpdateData(int id) {
    if (const Row row = rows_.Find(id); shouldRender && IsRenderable(row)) Render(row);
}

void TList::UpdateAllData() {
    for (const Row& row : RowsWithViews()) UpdateData(row->id);
}

void TList::Clear() {
    selectId = -1;
    selected_ = nullptr;
    currentPos = 0;
    const std::vector<Row> shown = RowsWithViews();
    rows_.Clear();
    passIsStale_ = true;
    for (const Row& row : shown) TakeViewBack(row);
}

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
    row.isSelected = selected;
    if (auto* view = dynamic_cast<TListItemSelectable*>(row.item.Get()))
        view->isSelected = selected;
}

// `selectId` changes last, so the callbacks see the old one. If one of them selects another row,
// that selection stands.
void TList::ChildSelect(int id) {
    if (preCheckSelectEvent && !preCheckSelectEvent(id)) return;
    if (id == selectId || !isSelectable) return;

    if (const Row old = rows_.Find(selectId)) {
        MarkSelected(*old, false);
        onDeSelectFunc(old->id);
        UpdateData(old->id);
    }
    const Row row = rows_.Find(id);
    if (!row) return;
    if (const Row other = std::exchange(selected_, row)) MarkSelected(*other, false);
    MarkSelected(*row, true);
    onSelectFunc(id);
    UpdateData(id);
    if (selected_ == row && row->index >= 0) selectId = id;
}

void TList::ScrollToIndex(int index, float time) {
    if (rows_.Count() > 0) ScrollToPos(gap / 2 + GetPosWithIndex(index), time);
}

void TList::ScrollToBottom(bool autoCheck, float time) {
    if (rows_.Count() == 0) return;
    const TListDataItem& last = *rows_.At(rows_.Count() - 1);
    if (!autoCheck || last.size > passPos_ + last.pos - maskSize) ScrollToIndex(last.index, time);
}

void TList::ScrollToTop(bool autoCheck, float time) {
    if (rows_.Count() == 0) return;
    const TListDataItem& first = *rows_.At(0);
    if (!autoCheck || passPos_ + first.pos + 2 * first.size > 0) ScrollToIndex(0, time);
}

double TList::GetPosWithIndex(int index) const {
    if (rows_.Count() == 0) throw Error("the list has no rows");
    return -rows_.At(Clamp(index, 0, rows_.Count() - 1))->pos;
}

int TList::GetIndex(int id) const {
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
    c.Base<TList>().Field("length", &TCircleList::length);
}

Vector2 TCircleList::AnchoredPositionOf(const TListDataItem& row) const {
    const Rect rect = GetTransform().GetRect();
    const double radius = std::max(rect.height / 2, length * rect.width);
    const double fromMiddle = rect.height / 2 - (row.shouldPos + row.size / 2);
    return {radius - std::sqrt(std::max(radius * radius - fromMiddle * fromMiddle, 0.0)),
            -row.shouldPos};
}

}  // namespace tarvo

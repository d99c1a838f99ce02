// The list's views: the visibility pass that hands them out, and the start animation.

#include <algorithm>

#include "engine/base/scope_exit.h"
#include "framework/ui/controls/t_list.h"

namespace tarvo {

// A pass that a callback asks for waits until that callback has returned.
void TList::UpdateCurrentPos() {
    // Enough for every row of a screen to resize itself; callbacks that never settle are cut off.
    constexpr int kMostPasses = 1000;
    passPos_ = currentPos;
    passIsStale_ = true;
    if (std::exchange(inPass_, true)) return;
    const ScopeExit done([this] {
        inPass_ = false;
        visiting_.clear();
    });
    for (int passes = 0; !RunPass() && !IsDestroyed(); ++passes) {
        if (passes == kMostPasses)
            throw Error("the callbacks of \"" + Name() + "\" keep changing it");
    }
}

// False if a callback has changed the list under it.
bool TList::RunPass() {
    passIsStale_ = false;
    if (rows_.Count() == 0) {
        onPositionUpdateFunc(0);
        return rows_.Count() == 0;
    }
    if (!isInit) return true;

    ListRowsToVisit();
    for (const Row& row : visiting_) {
        UpdatePos(row);
        if (passIsStale_) return false;
    }
    if (onMainShow) onMainShow(rows_.NearestCentre(passPos_, maskSize)->id);
    if (passIsStale_) return false;
    onPositionUpdateFunc(passPos_ + rows_.At(rows_.Count() - 1)->pos - maskSize);
    return !passIsStale_;
}

// A row that neither has a view nor is near the viewport has nothing to do in a pass.
void TList::ListRowsToVisit() {
    const auto [first, end] = rows_.Around(-passPos_, maskSize - passPos_);
    visiting_.clear();
    for (int i = first; i < end; ++i) visiting_.push_back(rows_.At(i));
    for (const Row& row : shown_) {
        if (row->index < first || row->index >= end) visiting_.push_back(row);
    }
    std::ranges::sort(visiting_, {}, &TListDataItem::index);
}

bool TList::JudgeShouldShow(const TListDataItem& row) const {
    return row.shouldPos + row.size >= 0 && row.shouldPos <= maskSize;
}

void TList::UpdatePos(const Row& row) {
    row->shouldPos = passPos_ + row->pos;
    if (!JudgeShouldShow(*row)) {
        if (TListItem* const view = TakeViewBack(row)) onRecycleFunc(*view, row->id);
        return;
    }
    const bool isNew = !row->item;
    if (isNew) GiveView(row);
    if (!row->item) return;
    row->item->GetTransform().SetAnchoredPosition(AnchoredPositionOf(*row));
    ResizeView(*row);
    if (isNew && shouldRender) Render(row);
}

Vector2 TList::AnchoredPositionOf(const TListDataItem& row) const {
    return isVertical ? Vector2(row.inversePos, -row.shouldPos)
                      : Vector2(row.shouldPos, -row.inversePos);
}

void TList::ResizeView(const TListDataItem& row) const {
    if (!row.item) return;
    Transform& rt = row.item->GetTransform();
    rt.SetSizeDelta(SetVectorSize(rt.SizeDelta(), row.size));
}

void TList::GiveView(const Row& row) {
    if (!prefabPool) throw Error("Init has not been called on the list \"" + Name() + "\"");
    if (shouldRender) RequireRenderFunc();

    // A script may have destroyed views that the pool still holds.
    Ref<TListItem> view;
    while (!view) view = prefabPool->Get();
    if (row->index < 0) return prefabPool->PushBack(view);

    row->item = view;
    if (std::ranges::find(shown_, row) == shown_.end()) shown_.push_back(row);
    view->id = row->id;
    if (isSelectable) MarkSelected(*row, row->isSelected);
    view->GetSceneObject().SetActive(true);
    if (!shouldRender && view) view->GetSceneObject().SetActive(false);
}

TListItem* TList::TakeViewBack(const Row& row) {
    const Ref<TListItem> view = std::exchange(row->item, nullptr);
    std::erase(shown_, row);
    if (!view) return nullptr;
    prefabPool->PushBack(view);
    view->GetSceneObject().SetActive(false);
    return view.Get();
}

void TList::RequireRenderFunc() const {
    if (!onRenderFunc) throw Error("the list \"" + Name() + "\" has no onRenderFunc");
}

void TList::Render(const Row& row) {
    RequireRenderFunc();
    if (row->item) onRenderFunc(*row->item, row->id);
}

std::vector<TList::Row> TList::RowsWithViews() const {
    std::vector<Row> rows = shown_;
    std::ranges::sort(rows, {}, &TListDataItem::index);
    return rows;
}

void TList::ShowViews(bool shown) {
    for (const Row& row : RowsWithViews()) {
        if (row->item) row->item->GetSceneObject().SetActive(shown);
    }
}

// The views go with the frame; until then they are hidden, so that no row is shown twice.
void TList::ClearPool() {
    for (const Row& row : RowsWithViews()) TakeViewBack(row);
    if (prefabPool) prefabPool->Clear();
}

void TList::PlayStartAnimation(Action<> callback) {
    Template();
    if (!shown_.empty()) RequireRenderFunc();
    StartRoutine(StartAnimation(std::move(callback)));
}

void TList::FinishStartAnimation() {
    isLock = false;
    shouldRender = true;
}

Routine TList::StartAnimation(Action<> callback) {
    isLock = true;
    ShowViews(false);
    if (!Template().startAnimations.empty()) {
        co_await EndOfFrame{};
        co_await EndOfFrame{};
    }
    // Each place is looked at when the walk reaches it, so that a row which comes into view
    // meanwhile is revealed in its turn. The pause is between two rows, so that the whole
    // animation ends `totalDuration` after the last one.
    bool isPauseOwed = false;
    for (int place = 0; place < rows_.Count(); ++place) {
        if (!rows_.At(place)->item) continue;
        if (std::exchange(isPauseOwed, false) && Template().delayWithIndex > 0) {
            co_await Seconds{Template().delayWithIndex};
            if (place >= rows_.Count() || !rows_.At(place)->item) continue;
        }
        const Row row = rows_.At(place);
        row->item->PlayStartAnim();
        row->item->GetSceneObject().SetActive(true);
        Render(row);
        isPauseOwed = true;
    }
    if (Template().totalDuration > 0) co_await Seconds{Template().totalDuration};

    FinishStartAnimation();
    ShowViews(true);
    UpdateAllData();
    callback();
}

void TList::OnStart() {
    if (itemPrefab) itemPrefab->GetSceneObject().SetActive(false);
}

void TList::OnEnable() {
    ShowViews(true);
    for (const Row& row : RowsWithViews()) {
        if (row->item) row->item->ResetAnim();
    }
}

void TList::OnDestroy() {
    for (const Row& row : std::exchange(shown_, {})) {
        if (!row->item) continue;
        row->item->Destroy();
        DestroyNow(row->item->GetSceneObject());
    }
    Clear();
    ClearPool();
}

}  // namespace tarvo

// The virtual list. A row is an id of the script's choosing, a score to sort by and a length; only
// rows that are in the viewport have a view, which comes from a pool and which the script fills.
//
//   list:Init()
//   for id, item in pairs(bag) do list:AddData(id, item.rank) end
//   list:InitDone()
//
// A callback may change the list in any way. Rows move at once; their views follow when it returns.
#pragma once

#include "framework/core/object_pools.h"
#include "framework/ui/controls/list_rows.h"
#include "framework/ui/controls/t_list_item.h"
#include "framework/ui/controls/t_scroller.h"

namespace tarvo {

class TList : public TScroller {
public:
    static void Describe(Class<TList>& c);

    // Empties the list. Rows that are added from here on are only collected, until InitDone sorts
    // and shows them and selects one.
    void Init();
    void InitDone();

    // Without a size, or with -1, a row is as long as the template. An id that is there is
    // re-scored.
    void AddData(int id, int score, std::optional<float> size = {});
    // These ignore an unknown id.
    void RemoveData(int id);
    void UpdateScore(int id, int score);
    void UpdateSize(int id, int size);
    // These render again what is in view.
    void UpdateData(int id);
    void UpdateAllData();
    void Clear();
    // Destroys every view, those in use too.
    void ClearPool();

    // An unknown id deselects the selected row, and leaves `selectId` as it is.
    void ChildSelect(int id);

    // Reveals the rows one by one. The list is locked meanwhile.
    void PlayStartAnimation(Action<> callback);
    void FinishStartAnimation();

    void ScrollToIndex(int index, float time);
    // With `autoCheck`, only from near that end.
    void ScrollToBottom(bool autoCheck, float time);
    void ScrollToTop(bool autoCheck, float time);

    double GetPosWithIndex(int index) const;
    // These two give 0 for an unknown id.
    int GetIndex(int id) const;
    int GetScore(int id) const;
    // The id at a place; -1 beyond the end.
    int GetIdx(int index) const;
    bool ItemIsActive(int id) const { return GetItemWithId(id) != nullptr; }
    TListItem* GetItemWithId(int id) const;
    // Pooled views and the template too.
    std::vector<TListItem*> GetAllItem() const;

    // The visibility pass.
    void UpdateCurrentPos() override;

    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;

    Ref<TListItem> itemPrefab;
    // It is an Error to need this one while it is unset.
    Action<TListItem&, int> onRenderFunc;
    Action<TListItem&, int> onClickFunc;
    Action<TListItem&, int> onRecycleFunc;
    Action<int> onSelectFunc;
    Action<int> onDeSelectFunc;
    // Refuses a selection by answering false.
    Callback<bool(int)> preCheckSelectEvent;
    // After each pass: how far the last row begins beyond the viewport, and the row in the middle.
    Action<double> onPositionUpdateFunc;
    Action<int> onMainShow;

    // Whether to follow a row that is inserted at an end, and in how many seconds.
    bool isAutoScrollBottom = true;
    bool isAutoScrollTop = true;
    float autoTime = 0.5f;
    // For scripts; nothing here reads it.
    bool isUpdateTween = false;
    // Ascending scores.
    bool sortClock = true;
    // Between rows, and half of it at both ends; the same across, for `col` columns.
    float gap = 15;
    int col = 1;
    float colGap = 15;
    float colSize = 300;
    int selectId = -1;

protected:
    // Of the view of a row that is visible.
    virtual Vector2 AnchoredPositionOf(const TListDataItem& row) const;

private:
    using Row = ListRows::Row;

    TListItem& Template() const;
    void LayOutFrom(int place);
    void HandleChangeData(int from);

    bool RunPass();
    void ListRowsToVisit();
    void UpdatePos(const Row& row);
    bool JudgeShouldShow(const TListDataItem& row) const;
    bool IsRenderable(const Row& row) const { return row && row->item && JudgeShouldShow(*row); }
    void GiveView(const Row& row);
    TListItem* TakeViewBack(const Row& row);
    void ResizeView(const TListDataItem& row) const;
    void RequireRenderFunc() const;
    void Render(const Row& row);
    std::vector<Row> RowsWithViews() const;
    void ShowViews(bool shown);
    static void MarkSelected(TListDataItem& row, bool selected);
    Routine StartAnimation(Action<> callback);

    ListRows rows_;
    std::optional<EasyObjectPool<Ref<TListItem>>> prefabPool;
    bool isSelectable = false;
    bool isInit = false;
    // False while a start animation is pending.
    bool shouldRender = true;

    // The rows that were given a view, in no order; and those of the running pass, in display
    // order.
    std::vector<Row> shown_;
    std::vector<Row> visiting_;
    Row selected_;
    // `currentPos` at the last pass, by which every row's place in the viewport is known.
    double passPos_ = 0;
    bool inPass_ = false;
    bool passIsStale_ = false;
};

// A vertical list whose rows bend to the right towards both ends.
class TCircleList final : public TList {
public:
    static void Describe(Class<TCircleList>& c);

    // The arc's radius, in widths of the list.
    float length = 2;

private:
    Vector2 AnchoredPositionOf(const TListDataItem& row) const override;
};

}  // namespace tarvo

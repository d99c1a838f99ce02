/*
 * Tests the scrolling list: the order and position of its rows, dragging and gliding, selection,
 * the start animation, and the reuse of row views. MakeList builds a list whose callbacks are
 * logged as text in calls, Fill gives it rows, and a test then compares the log or the views with
 * what it expects. Scroll positions are 0 at the top, negative further down and positive while the
 * list is pulled beyond its top. The last two tests are the broad ones: one changes the list from
 * inside its callbacks, the other compares it over thousands of random steps with PlainList, a
 * simple model of the same rules.
 */
#include <fmt/core.h>

#include <random>
#include <set>

#include "framework/ui/controls/t_list.h"
#include "tests/support/gestures.h"

namespace tarvo {
namespace {

using Calls = std::vector<std::string>;

// A list that fills the screen, 400 high, with rows of 85 and gaps of 15.
struct ListTest : UiTest {
    // view holds the JSON members of the component that sits on each row, so a test can choose
    // another kind of view or set its fields. Without a parent the list goes on the canvas.
    TList& MakeList(std::string_view view = R"("type": "TListItemSelectable")",
                    std::string_view listClass = "TList", const Component* parent = nullptr) {
        // This is a fmt format, so doubled braces stand for single ones. The two fields left are
        // the list's class and, inside braces of its own, the view.
        constexpr std::string_view kTemplate =
            R"({{"rect": {{"pivot": [0, 1], "sizeDelta": [400, 400],
                "anchorMin": [0, 1], "anchorMax": [0, 1]}},
            "components": [{{"type": "TEmptyGraphic"}}, {{"type": "{}", "itemPrefab": {{"ref": "Row"}}}}],
            "children": [{{"name": "Row", "rect": {{"anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [380, 85]}},
                "components": [{{"type": "TEmptyGraphic"}}, {{"type": "ScaleAnimation"}}, {{{}}}]}}]}})";
        Transform& under = (parent ? *parent : *canvas).GetTransform();
        list = Build(fmt::format(kTemplate, listClass, view), &under).GetComponent<TList>();
        list->onRenderFunc = [this](TListItem&, int id) { Note("render", id); };
        list->onRecycleFunc = [this](TListItem&, int id) { Note("recycle", id); };
        list->onSelectFunc = [this](int id) { Note("select", id); };
        list->onDeSelectFunc = [this](int id) { Note("deselect", id); };
        list->onClickFunc = [this](TListItem&, int id) { Note("click", id); };
        SetGlobal("list", *list);
        return *list;
    }

    // The score equals the id, so rows lie in the order of their ids. The calls that the filling
    // itself causes are dropped, and a test sees just what follows.
    void Fill(int rows) {
        list->Init();
        for (int id = 0; id < rows; ++id) list->AddData(id, id);
        list->InitDone();
        RunFrames();
        calls.clear();
    }

    void Note(std::string_view what, double value) {
        // fmt writes a whole double without a fraction, so ids, flags and scroll positions can
        // share this method: 1 is logged as "render 1".
        calls.push_back(fmt::format("{} {}", what, value));
    }
    Calls TakeCalls() { return std::exchange(calls, {}); }

    std::vector<int> Order() const {
        std::vector<int> ids;
        // GetIdx turns a place in the order into an id and gives -1 past the end, which stops the
        // loop.
        for (int id; (id = list->GetIdx(static_cast<int>(ids.size()))) != -1;) ids.push_back(id);
        return ids;
    }

    // Each row that touches the viewport has a view of its own, and no other view is shown.
    void ExpectViewsMatchRows() const {
        std::set<TListItem*> wanted;
        for (const int id : Order()) {
            // GetPosWithIndex gives the row's offset as a negative number, so subtracting it adds
            // the offset. Row 3 lies at 307.5, and with the list at -300 its top is 7.5 below the
            // upper edge. A row that just touches an edge counts as in sight.
            const double top = list->currentPos - list->GetPosWithIndex(list->GetIndex(id));
            TListItem* const view = list->GetItemWithId(id);
            EXPECT_EQ(view != nullptr, top + 85 >= 0 && top <= 400) << id;
            EXPECT_TRUE(!view || (wanted.insert(view).second && view->id == id)) << id;
        }
        // Catches views that are still active although their row is gone or out of sight.
        const auto active = list->GetSceneObject().GetComponentsInChildren<TListItem>();
        EXPECT_EQ(std::set(active.begin(), active.end()), wanted);
    }

    Ref<TList> list;
    Calls calls;
};

TEST_F(ListTest, RowsSortByScoreThenIdAndLinesAreAsLongAsTheirFirstRow) {
    MakeList().col = 3;
    // The order is 2, 1, 3, 4, so row 4 begins the second line. The first line is as long as its
    // first row, 100, which puts row 4 at 7.5 + 100 + 15 = 122.5. A repeated id is ignored while
    // the list is being filled, so 4 keeps its score of 20; after InitDone, AddData with a known
    // id changes the score, as for row 2. An unknown id has index 0, and a negative index raises
    // an error.
    Lua(R"(
        list:Init()
        list:AddData(3, 10, 50) list:AddData(1, 10, 50) list:AddData(2, 5, 100) list:AddData(4, 20, 80)
        list:AddData(4, 0)
        list:InitDone()
        assert(list:GetItemWithId(4).transform.anchoredPosition == Vector2(7.5, -122.5))
        assert(list:GetItemWithId(3).transform.anchoredPosition == Vector2(637.5, -7.5))
        assert(list:GetItemWithId(4).transform.sizeDelta == Vector2(380, 80) and list.selectId == 2)
        list:AddData(0, 10)
        list:AddData(2, 11)
        assert(list:GetIndex(99) == 0 and list:GetScore(2) == 11 and list:GetIdx(5) == -1)
        assert(not pcall(list.GetIdx, list, -1))
    )");
    EXPECT_THAT(Order(), ElementsAre(0, 1, 3, 2, 4));
}

TEST_F(ListTest, AFlickGlidesSlowsAndStopsAtTheEnd) {
    MakeList();
    Fill(100);
    Drag({200, 50}, {200, 250}, 10);
    const double released = list->currentPos;
    // The glide ends after about 1230 / 4000 = 0.31 seconds, so one second covers it. It should
    // come to some 1230 * 1230 / 8000 = 189 units, within the tolerance.
    RunSeconds(1);
    // It leaves at about 1,230 units a second and loses 4,000 of them each second.
    EXPECT_NEAR(released - list->currentPos, 170, 25);
    ExpectViewsMatchRows();
    EXPECT_LE(list->GetAllItem().size(), 7u);

    // The content is 100 * (85 + 15) = 10,000 long, so the end lies at 400 - 10,000 = -9600. From
    // here the flick has more than enough speed to reach it, and the list must stop there exactly.
    list->ScrollToIndex(93, 0);
    Drag({200, 50}, {200, 250}, 4);
    RunSeconds(1);
    EXPECT_EQ(list->currentPos, -9600);
}

TEST_F(ListTest, APullIsResistedAndSpringsBackEvenFromAPausedGame) {
    MakeList();
    Fill(10);
    Time::SetTimeScale(0);
    // A pull of 380 moves the list no more than 80 beyond its top. The drag has to work at a time
    // scale of 0, and the way back is measured after time runs again.
    Drag({200, 390}, {200, 10}, 38);
    EXPECT_THAT(list->currentPos, testing::AllOf(testing::Gt(60), testing::Le(80)));
    Time::SetTimeScale(1);
    RunSeconds(0.1);
    EXPECT_GT(list->currentPos, 0);
    RunSeconds(0.32);
    EXPECT_EQ(list->currentPos, 0);

    list->GetTransform().SetSizeDelta({400, 0});
    RunFrames();
    list->ScrollToPos(-50, 0);
    Drag({200, 390}, {200, 0});
    RunSeconds(1);
    EXPECT_EQ(list->currentPos, 0) << "in a viewport without length too";
}

TEST_F(ListTest, PullingFarEnoughRefreshesAndHoldsTheListUntilThatIsFinished) {
    MakeList().topLoading = SceneObject::CreateUi("spinner");
    list->dealDragTopHandler = [this] { Note("refresh", list->topLoading->IsActive()); };
    // Four rows are exactly 400 long, as is the viewport, so there is nothing to scroll and a drag
    // down can do nothing but pull.
    Fill(4);
    Drag({200, 390}, {200, 360}, 3);
    RunSeconds(1);
    EXPECT_THAT(TakeCalls(), IsEmpty());

    Drag({200, 390}, {200, 190}, 20);
    EXPECT_THAT(TakeCalls(), ElementsAre("refresh 0"));
    const double held = list->currentPos;
    // While the refresh is pending, neither a drag nor ScrollToPos may move the list.
    // FinishDragTop gives it free again. The handler ran once, before the spinner was shown, hence
    // the 0.
    Drag({200, 100}, {200, 300});
    list->ScrollToPos(0, 0);
    RunSeconds(1);
    EXPECT_TRUE(held > 40 && list->currentPos == held);
    Lua("list:FinishDragTop() list:ScrollToPos(0, 0) assert(list.currentPos == 0)");
}

TEST_F(ListTest, ADragAcrossTheListGoesToThePagerAroundIt) {
    TScroller& pager = Add<TScroller>({0, 0, 400, 400});
    pager.GetSceneObject().AddComponent<EDDragReceiver>();
    pager.isVertical = false;
    pager.SetContentSize(4000);
    MakeList(R"("type": "TListItem")", "TList", &pager).isBubbleDragEvent = true;
    Fill(100);

    // 173 across and 100 up is an angle of 30 degrees, which the vertical list hands on to the
    // pager. The later drag, 68 across and 188 up, is one of 70 degrees and stays with the list.
    Drag({300, 100}, {127, 200});
    EXPECT_TRUE(pager.currentPos < -100 && list->currentPos == 0) << "30 degrees";
    pager.ScrollToPos(0, 0);
    Drag({300, 100}, {232, 288});
    EXPECT_TRUE(pager.currentPos == 0 && list->currentPos < -100) << "70 degrees";

    // With the receiver on the list's own object the drag would be handed round for ever.
    pager.isBubbleDragEvent = true;
    // There is nothing to expect here: the test passes if the drag comes to an end.
    Drag({300, 100}, {100, 100});
}

TEST_F(ListTest, ADragHandlerKeepsOnlyTheDragsThatItsScriptAccepts) {
    TScroller& pager = Add<TScroller>({0, 0, 400, 400});
    pager.GetSceneObject().AddComponent<EDDragReceiver>();
    pager.SetContentSize(4000);
    SetGlobal("card", AddControl<EDDragHandler>({0, 0, 400, 400}, &pager));
    // The handler is asked at the start of a drag and keeps it by calling AcceptDrag; otherwise
    // the drag goes to the scroller around it. The second drag ends at x = 100, so dropped being
    // 300 shows that onEndDrag ran for the accepted drag alone. last comes from the second drag,
    // as the first has no vertical movement.
    Lua(R"(
        card.onBeginDrag = function(_, direction) if direction.x > 0.9 then card:AcceptDrag() end end
        card.onEndDrag = function(event) dropped = event.position.x end
        card.sceneObject:AddComponent(TScrollEvent).onEndDrag = function(delta) last = delta.y end
    )");
    Drag({100, 100}, {300, 100});
    EXPECT_EQ(pager.currentPos, 0);
    Drag({100, 100}, {100, 300});
    EXPECT_LT(pager.currentPos, -100);
    Lua("assert(dropped == 300 and last == 50)");
}

TEST_F(ListTest, AGrowingViewportKeepsItsFarEdgeAndInsertsAtAnEndAreFollowedFromNearby) {
    MakeList().GetTransform().SetSizeDelta({400, 300});
    Fill(10);
    // An index beyond the last row leads to the end, 300 - 1000 = -700. Growing by 100 keeps the
    // bottom edge in place, which gives 400 - 1000 = -600.
    list->ScrollToIndex(99, 0);
    list->GetTransform().SetSizeDelta({400, 400});
    RunFrames();
    EXPECT_EQ(list->currentPos, -600);

    // The list is at its end, so it follows the new last row to 400 - 1100 = -700. The row with
    // score -1 goes in at the top, out of sight, and moves the position by its height of 85 to
    // keep the visible rows in place.
    list->AddData(10, 10);
    RunSeconds(0.6);
    EXPECT_EQ(list->currentPos, -700);
    list->AddData(11, -1);
    RunSeconds(0.6);
    EXPECT_EQ(list->currentPos, -785) << "far from the top, it only makes room";
}

TEST_F(ListTest, AClickSelectsUnlessItIsVetoedAndRemovingTheSelectedRowMovesTheSelection) {
    MakeList();
    Fill(3);
    list->preCheckSelectEvent = [](int id) { return id != 1; };
    Click(CenterOf(*list->GetItemWithId(1)));
    EXPECT_THAT(TakeCalls(), IsEmpty());
    Click(CenterOf(*list->GetItemWithId(2)));
    // Both rows are rendered again, each after its own callback, so that their views can show the
    // new state.
    EXPECT_THAT(TakeCalls(), ElementsAre("deselect 0", "render 0", "select 2", "render 2"));
    Lua("assert(list:GetItemWithId(2).isSelected and not list:GetItemWithId(0).isSelected)");

    list->preCheckSelectEvent = nullptr;
    // Row 2 was the last, so the selection falls back to row 1. For the removed row no deselect is
    // reported.
    list->RemoveData(2);
    EXPECT_THAT(TakeCalls(), ElementsAre("select 1", "render 1"));
}

TEST_F(ListTest, AClickableViewReportsAClickButNotADrag) {
    MakeList(R"("type": "TListItemClickable")");
    Fill(4);
    // This kind of view reports the click without selecting the row, and a drag of 30 is too long
    // to count as a click.
    Click(CenterOf(*list->GetItemWithId(1)));
    Drag({200, 200}, {200, 230});
    EXPECT_THAT(TakeCalls(), ElementsAre("click 1"));
}

TEST_F(ListTest, TheStartAnimationRevealsRowsOneByOneAndEndsItsTotalDurationAfterTheLast) {
    MakeList(
        R"("type": "TListItem", "totalDuration": 0.5, "delayWithIndex": 0.1, "startAnimations": [{"ref": "Row"}])");
    Fill(4);
    std::vector<double> renders;
    double done = 0;
    list->onRenderFunc = [&](TListItem&, int id) {
        Note("render", id);
        renders.push_back(Time::Now());
    };
    const double start = Time::Now();
    list->PlayStartAnimation([&] {
        Note("done", list->isLock);
        done = Time::Now();
    });
    RunFrames(2);
    EXPECT_THAT(TakeCalls(), ElementsAre("render 0"));
    EXPECT_TRUE(list->isLock && !list->GetItemWithId(1)->GetSceneObject().IsActive());
    RunSeconds(1);
    // After the rows have been revealed one by one, all of them are rendered once more. The lock
    // is already off when the done callback runs, hence "done 0".
    EXPECT_THAT(TakeCalls(), ElementsAre("render 1", "render 2", "render 3", "render 0", "render 1",
                                         "render 2", "render 3", "done 0"));
    ASSERT_EQ(renders.size(), 8u);
    EXPECT_NEAR(renders[0] - start, 2 * kStep, kStep / 2) << "after two frame ends";
    for (int row = 1; row < 4; ++row) EXPECT_NEAR(renders[row] - renders[row - 1], 0.1, kStep);
    // The total duration counts from the last reveal, renders[3], and no further delay of 0.1 is
    // added.
    EXPECT_NEAR(done - renders[3], 0.5, kStep / 2) << "no pause after the last row";
}

TEST_F(ListTest, RowsThatComeIntoSightDuringTheStartAnimationAreRevealedInTurn) {
    MakeList(
        R"("type": "TListItem", "totalDuration": 0.5, "delayWithIndex": 0.1, "startAnimations": [{"ref": "Row"}])");
    Fill(10);
    list->PlayStartAnimation([&] { Note("done", list->isLock); });
    RunFrames(2);
    EXPECT_THAT(TakeCalls(), ElementsAre("render 0"));
    // Row 4 lies at 407.5, just out of sight. Scrolling by 50 brings it to 357.5 while row 0 still
    // shows 42.5 of its height, so five rows take part from now on.
    list->ScrollToPos(-50, 0);
    RunSeconds(1.5);
    EXPECT_THAT(TakeCalls(), ElementsAre("render 1", "render 2", "render 3", "render 4", "render 0",
                                         "render 1", "render 2", "render 3", "render 4", "done 0"));
}

TEST_F(ListTest, EveryRowInSightHasAViewHoweverManyThereAre) {
    // Without size or gap all rows lie at the same place and are all in sight, so each needs its
    // own view and is rendered exactly once.
    MakeList(R"("type": "TListItem")").gap = 0;
    list->Init();
    for (int id = 0; id <= 10'000; ++id) list->AddData(id, id, 0);
    list->InitDone();
    EXPECT_TRUE(list->ItemIsActive(0) && list->ItemIsActive(10'000));
    EXPECT_EQ(calls.size(), 10'001u);
}

TEST_F(ListTest, ACircleListBendsItsRowsAndOneBeyondTheRadiusLiesAtIt) {
    static_cast<TCircleList&>(MakeList(R"("type": "TListItem")", "TCircleList")).length = 0;
    Fill(10);
    list->ScrollToPos(-50, 0);
    const auto x = [&](int id) {
        return list->GetItemWithId(id)->GetTransform().AnchoredPosition().x;
    };
    // At -50 the middle of row 2 is at 7.5 + 200 + 42.5 - 50 = 200, the centre of the viewport,
    // and is not shifted. Row 1 is 100 away and follows the circle of radius 200. At -80 row 0 is
    // 230 away, where the root would be of a negative number, so its shift is held at 200.
    EXPECT_EQ(x(2), 0);
    EXPECT_NEAR(x(1), 200 - std::sqrt(200 * 200 - 100 * 100), 0.01);
    list->ScrollToPos(-80, 0);
    EXPECT_EQ(x(0), 200);
}

TEST_F(ListTest, AnUnsetRenderCallbackIsAnErrorOfTheCall) {
    MakeList().onRenderFunc = nullptr;
    EXPECT_THAT(LuaError("list:Init() list:AddData(1, 1) list:InitDone()"),
                HasSubstr("has no onRenderFunc"));
    // The failed call must leave the list usable: once there is a callback, the next frame makes
    // up for the missing views.
    Lua("list.onRenderFunc = function() end");
    RunFrames();
    ExpectViewsMatchRows();
}

TEST_F(ListTest, ACallbackMayChangeTheListInAnyWayAndNoViewIsLostOrShownTwice) {
    for (const char* callback :
         {"onRenderFunc", "onRecycleFunc", "onSelectFunc", "onDeSelectFunc", "onMainShow"}) {
        for (const char* change :
             {"list:RemoveData(id)", "list:RemoveData(id + 1)", "list:AddData(100 + n, id)",
              "list:UpdateScore(id, -n)", "list:Clear()",
              "list:ClearPool() list:UpdateCurrentPos()", "list:ChildSelect(id + 1)",
              "list:ScrollToIndex(n * 3, 0)", "list:Init() list:AddData(1, 1) list:InitDone()",
              "Engine.Destroy(list.sceneObject)"}) {
            SCOPED_TRACE(fmt::format("{} in {}", change, callback));
            MakeList();
            Fill(30);
            // The id is the last argument of each of these callbacks, whether or not a view comes
            // before it. Changes made here can call the same callback again, so n ends that after
            // four times.
            Lua(fmt::format(R"(
                local n = 0
                list.{} = function(...)
                    local id = select(-1, ...)
                    n = n + 1
                    if n <= 4 then {} end
                end
                list:ScrollToIndex(10, 0)
                list:ChildSelect(11))",
                            callback, change));
            RunSeconds(0.6);
            // The list may have been destroyed by the change, and the Ref is then empty.
            if (!list) continue;
            ExpectViewsMatchRows();
            EXPECT_LE(list->GetAllItem().size(), 12u);
            DestroyNow(list->GetSceneObject());
        }
    }
}

// The obvious list: every pass walks every row.
struct PlainList {
    struct Row {
        int id;
        int score;
        float size;
        bool shown = false;
        double pos = 0;
    };

    // Logs in the order that the list must keep: changes of visibility from the first row to the
    // last, then the row nearest the centre, then the end position. Ids are unique, so score and
    // id together leave no ties in the sorting.
    void Pass(const TList& list, Calls& calls) {
        std::ranges::sort(rows, {}, [](const Row& row) { return std::pair(row.score, row.id); });
        const Row* nearest = nullptr;
        const auto offCentre = [&](const Row& r) {
            return std::abs(list.currentPos + r.pos + r.size / 2 - 200);
        };
        for (int i = 0; i < std::ssize(rows); ++i) {
            Row& row = rows[i];
            const Row* above = i < list.col ? nullptr : &rows[(i / list.col - 1) * list.col];
            row.pos = above ? above->pos + above->size + list.gap : list.gap / 2;
            const bool visible =
                list.currentPos + row.pos + row.size >= 0 && list.currentPos + row.pos <= 400;
            if (std::exchange(row.shown, visible) != visible) {
                calls.push_back(fmt::format("{} {}", visible ? "render" : "recycle", row.id));
            }
            // With equal distances the earlier row stays the nearest.
            if (!nearest || offCentre(row) < offCentre(*nearest)) nearest = &row;
        }
        calls.push_back(fmt::format("main {}", nearest->id));
        calls.push_back(fmt::format("end {}", list.currentPos + rows.back().pos - 400));
    }

    std::vector<Row> rows;
};

TEST_F(ListTest, ThePassOverNearbyRowsDoesWhatAWalkOverAllOfThemWould) {
    // The fixed seed makes each run the same. The remainder is taken by hand because the standard
    // distributions may give other numbers in another library.
    std::mt19937 random(7);
    const auto below = [&](int bound) { return static_cast<int>(random() % bound); };
    // About one row in twenty is taller than the viewport, from 500 to 1999. The others are 0 to
    // 100 high, so rows without any height occur too.
    const auto anySize = [&] { return below(20) == 0 ? 500 + below(1500) : below(5) * 25; };
    // A negative gap lets lines overlap or even run backwards: after a line of 25, a gap of -30
    // starts the next one 5 higher. Positions then no longer grow with the index.
    for (const auto& [col, gap] : {std::pair(1, 15.0f), {3, 0.0f}, {4, 10.0f}, {2, -30.0f}}) {
        MakeList(R"("type": "TListItem")").Init();
        list->col = col;
        list->gap = gap;
        // Following an inserted row would move the list over several frames, which PlainList does
        // not model.
        list->isAutoScrollBottom = list->isAutoScrollTop = false;
        list->onMainShow = [this](int id) { Note("main", id); };
        list->onPositionUpdateFunc = [this](double end) { Note("end", end); };
        // The first row stays first, and with it the list stays where it is on an insert.
        PlainList plain{{{0, -1, 50}}};
        for (int id = 1; id < 300; ++id)
            plain.rows.push_back({id, below(100), static_cast<float>(anySize())});
        for (const auto& row : plain.rows) list->AddData(row.id, row.score, row.size);
        list->InitDone();

        for (int step = 0; step < 1500; ++step) {
            Calls expected;
            plain.Pass(*list, expected);
            // No frame runs inside this loop, so each change has to finish its pass within its own
            // call. The first step compares the calls made by InitDone.
            ASSERT_EQ(TakeCalls(), expected) << "step " << step << " with " << col << " columns";
            // Starts at 1 so that the first row is never removed or given another score.
            const int place = 1 + below(static_cast<int>(plain.rows.size()) - 1);
            PlainList::Row& row = plain.rows[place];
            ASSERT_EQ(list->GetPosWithIndex(list->GetIndex(row.id)), -row.pos);
            ASSERT_EQ(list->ItemIsActive(row.id), row.shown);

            switch (below(8)) {
                case 0:
                    // Values in braces are evaluated from left to right, so the score is drawn
                    // before the size and the random sequence stays fixed.
                    plain.rows.push_back({1000 + step, below(100), static_cast<float>(anySize())});
                    list->AddData(1000 + step, plain.rows.back().score, plain.rows.back().size);
                    break;
                case 1:
                    // Goes before the erase, after which row would refer to another element.
                    list->RemoveData(row.id);
                    plain.rows.erase(plain.rows.begin() + place);
                    break;
                case 2:
                    // Adds 1 to 99 and wraps at 100, so the score does change: 95 + 10 becomes 5.
                    // The assignment updates the model in the same step.
                    list->UpdateScore(row.id, row.score = (row.score + 1 + below(99)) % 100);
                    break;
                case 3: list->ScrollToIndex(place, 0); break;
                // Half of all steps scroll by up to 375 either way, which can also lead beyond the
                // ends. The model reads currentPos from the list, so it needs no scrolling of its
                // own.
                default: list->currentPos += (below(61) - 30) * 12.5; list->UpdateCurrentPos();
            }
        }
        DestroyNow(list->GetSceneObject());
        calls.clear();
    }
}

}  // namespace
}  // namespace tarvo

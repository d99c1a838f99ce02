/*
 * Tests the components that turn pointer input into script callbacks, moving elements or tap
 * markers. Where callbacks matter, the component is handed to Lua, its callbacks append words to a
 * shared log, and the order of the words shows what ran and when. Taking the log empties it, so a
 * comparison covers what happened since the one before.
 */
#include "engine/scene/collider.h"
#include "framework/scene/drag_handlers.h"
#include "framework/scene/pointer_handler.h"
#include "framework/scene/pointer_watchers.h"
#include "tests/support/gestures.h"

namespace tarvo {
namespace {

class PointerHandlersTest : public UiTest {
protected:
    // Scripts know the component as `it`; `note(word)` makes a callback that writes to the log.
    template <class T>
    T& Scripted(T& component, std::string_view setUp) {
        // The callbacks are in place before the frame runs, so a component that starts in it
        // already has them. A repeated call begins a new log.
        SetGlobal("it", component);
        Lua(R"(log = {}
               function note(word) return function() log[#log + 1] = word end end)");
        Lua(setUp);
        RunFrames();
        return component;
    }

    std::string TakeLog() {
        const std::string log = Eval("table.concat(log, ' ')");
        Lua("log = {}");
        return log;
    }

    PointerHandler& AddLongClick() {
        auto& button = AddControl<Button>({0, 0, 100, 100});
        auto& handler = button.GetSceneObject().AddComponent<PointerHandler>();
        handler.longClickButton = button;
        return Scripted(handler, R"(it.onLongClick:Add(function(n) log[#log + 1] = n end)
                                    it.onLongClickCancel:Add(note "cancel"))");
    }
};

TEST_F(PointerHandlersTest, ALongClickRepeatsUntilThePointerLiftsOrLeaves) {
    PointerHandler& handler = AddLongClick();
    Click({50, 50});
    // A quick click reports a count of 0 before the cancel.
    EXPECT_EQ(TakeLog(), "0 cancel");

    Press({50, 50});
    RunSeconds(0.5);
    Release({50, 50});
    EXPECT_EQ(TakeLog(), "1 2 cancel");

    Press({50, 50});
    RunSeconds(0.25);
    // Leaving the button cancels the long click, and neither the time after it nor the release
    // adds to the log.
    MoveTo({200, 200});
    RunSeconds(0.5);
    Release({200, 200});
    EXPECT_EQ(TakeLog(), "1 cancel");

    handler.longClickButton->SetInteractable(false);
    Click({50, 50});
    // A button that is not interactable suppresses even the 0.
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(PointerHandlersTest, WithTheGlobalReleaseALongClickOutlastsLeaving) {
    AddLongClick().useGlobalMouseUp = true;
    Lua(R"(it.onPointerUp = note "up"; it.onPointerExit = note "exit"
           it.onPointerDown = function(p) log[#log + 1] = ("%g,%g"):format(p.x, p.y) end)");
    Press({50, 60});
    MoveTo({200, 200});
    RunSeconds(0.5);
    Release({200, 200});
    RunSeconds(0.5);
    // exit is missing although the pointer left, and counting ends at the release, since the
    // second half second adds nothing.
    EXPECT_EQ(TakeLog(), "50,60 1 2 up cancel");
}

TEST_F(PointerHandlersTest, OnlyAReportedDragSwallowsTheClick) {
    auto& handler = Scripted(AddControl<DragHandler>({0, 0, 400, 400}), R"(
        it.onClick = note "click"; it.onBeginDrag = note "begin"; it.onEndDrag = note "end")");
    Drag({50, 50}, {150, 50}, 2);
    // Without an onDrag callback the gesture still counts as a click, reported before the end of
    // the drag.
    EXPECT_EQ(TakeLog(), "begin click end");
    Lua("it.onDrag = function(e) log[#log + 1] = ('%g'):format(e.delta.x) end");
    Drag({50, 50}, {150, 50}, 2);
    EXPECT_EQ(TakeLog(), "begin 50 50 end");
    // One pixel is below the drag threshold, so this is a click. With the threshold switched off,
    // the same pixel is a drag.
    Drag({50, 50}, {51, 50}, 1);
    EXPECT_EQ(TakeLog(), "click");
    handler.useDragThreshold = false;
    Drag({50, 50}, {51, 50}, 1);
    EXPECT_EQ(TakeLog(), "begin 1 end");
}

TEST_F(PointerHandlersTest, ADraggedElementStaysOnTheScreen) {
    Transform& element = AddControl<GameObjectDragHandler>({0, 0, 40, 40}).GetTransform();
    element.SetAnchorMin(Vector2(0.5f));
    element.SetAnchorMax(Vector2(0.5f));
    element.SetPivot(Vector2(0));
    // This is far off the left side, and the next frame brings it back to the edge. With centred
    // anchors and the pivot in the lower left corner, x may run from -200 to 200 - 40 = 160.
    element.SetAnchoredPosition({-900, 0});
    RunFrames();
    EXPECT_EQ(element.AnchoredPosition(), Vector2(-200, 0));
    Press({5, 210});
    MoveTo({20, 210});
    MoveTo({399, 260});
    // Moving by 394 would end at 194, so x stops at 160, while y follows the full 50.
    EXPECT_EQ(element.AnchoredPosition(), Vector2(160, 50));
}

TEST_F(PointerHandlersTest, AnEdgeSwipeClosesThePageIfItIsFarOrFast) {
    Resize(750, 400);
    Transform& behind = Place({0, 0, 750, 400}).GetTransform();
    auto& swipe = AddControl<GestureRecognizer>({0, 0, 750, 400});
    Transform& page = swipe.GetTransform();
    page.SetAnchorMin(Vector2(0.5f));
    page.SetAnchorMax(Vector2(0.5f));
    swipe.backRt = behind;
    // The swipes in turn: one starts too far from the edge, one covers 200 slowly and slides back,
    // one covers 390 and closes, and one covers just 90 but ends fast and closes. lastStep is the
    // distance of the last move before the release, and so sets the final speed.
    const struct {
        float from, to, lastStep, pageEndsAt;
    } swipes[] = {{80, 700, 2, 0}, {10, 210, 2, 0}, {10, 400, 2, 750}, {10, 100, 6, 750}};
    for (const auto& [from, to, lastStep, pageEndsAt] : swipes) {
        SCOPED_TRACE(to);
        page.SetAnchoredPosition({0, 0});
        // The page behind waits a quarter of the 750 width to the left, and closing brings it to
        // 0.
        behind.SetAnchoredPosition({-187.5f, 0});
        Scripted(swipe, "it.ViewDisappear = note 'gone'");
        Press({from, 200});
        MoveTo({to - lastStep, 200});
        MoveTo({to, 200});
        EXPECT_EQ(page.AnchoredPosition().x, from > 75 ? 0 : to - from);
        Release({to, 200});
        // The callback waits until the page has slid away, so the release itself logs nothing.
        EXPECT_EQ(TakeLog(), "");
        RunSeconds(0.5);
        EXPECT_EQ(page.AnchoredPosition().x, pageEndsAt);
        EXPECT_EQ(behind.AnchoredPosition().x, pageEndsAt > 0 ? 0 : -187.5f);
        EXPECT_EQ(TakeLog(), pageEndsAt > 0 ? "gone" : "");
    }
}

TEST_F(PointerHandlersTest, APressPutsOffTheRepeatingIdleTimer) {
    Scripted(Add<InputBlockCD>(), "it.blockCD = 3; it.blockDown = note 'idle'; it:startCD()");
    RunSeconds(2.5);
    Click({1, 1});
    RunSeconds(2.75);
    // It is 5.25 seconds since the start but 2.75 since the click, so the 3 seconds are not up.
    EXPECT_EQ(TakeLog(), "");
    RunSeconds(3.5);
    // It is now 6.25 seconds since the click, and the timer has run out at 3 and at 6.
    EXPECT_EQ(TakeLog(), "idle idle");
    Lua("it:stopCD()");
    RunSeconds(4);
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(PointerHandlersTest, TheOneOffIdleTimerFiresOnceAfterTheLastPress) {
    Scripted(Add<MouseEvent>(), R"(it.unclickTime = 2; it.isUnclickWait = true
        it.unclickCallback = note "idle"; it.onMouseDown = note "held")");
    RunSeconds(1.5);
    Drag({1, 1}, {1, 1}, 1);
    RunSeconds(1.5);
    // onMouseDown comes once for each frame the press lasts, here two. The press also restarted
    // the 2 seconds, so idle is not due yet.
    EXPECT_EQ(TakeLog(), "held held");
    // Long enough for a repeating timer to fire again, yet one idle is logged.
    RunSeconds(5);
    EXPECT_EQ(TakeLog(), "idle");
}

TEST_F(PointerHandlersTest, TapMarkersShowForHalfASecondAndAreUsedAgain) {
    const Transform& layer = Place({0, 0, 400, 400}).GetTransform();
    SceneObject& marker = SceneObject::CreateUi("Marker", &layer.GetTransform());
    marker.SetActive(false);
    Add<MouseEffect>().follow = marker.GetTransform();
    Click({50, 60});
    Click({300, 300});
    // The marker and one copy for each click. The second click needs its own, as the first copy is
    // still showing.
    ASSERT_EQ(layer.Children().size(), 3u);
    EXPECT_EQ(CenterOf(layer.GetChild(1)), Vector2(50, 60));
    EXPECT_TRUE(layer.GetChild(1).GetSceneObject().IsActive());
    RunSeconds(0.6);
    EXPECT_FALSE(layer.GetChild(1).GetSceneObject().IsActive());
    Click({10, 10});
    // Both copies are hidden by now, so the click takes one of them and adds no fourth child.
    EXPECT_EQ(layer.Children().size(), 3u);
}

TEST_F(PointerHandlersTest, AModelIsClickedByASingleTapThatNoUiCovers) {
    SceneObject& camera = SceneObject::Create("Camera");
    // The camera faces the origin, so the crate is in the middle of the screen and a click at (10,
    // 10) misses it.
    camera.AddComponent<Camera>().GetTransform().SetPosition({0, 0, -5});
    SceneObject::Create("Crate").AddComponent<BoxCollider>();
    Scripted(camera.AddComponent<ModelClickHandler>(),
             "it.onClick = function(object) log[#log + 1] = object.name end");
    Click({10, 10});
    EXPECT_EQ(TakeLog(), "");
    Click({200, 200});
    Click({200, 200});
    // Two taps in quick succession are reported once, while the mouse click after them counts on
    // its own.
    EXPECT_EQ(TakeLog(), "Crate");
    Click({200, 200}, Input::kMouseId);
    EXPECT_EQ(TakeLog(), "Crate");

    Add<Image>({150, 150, 100, 100});
    // The wait keeps the next tap from pairing with the last one, so the empty log is down to the
    // image covering the crate.
    RunSeconds(1);
    Click({200, 200});
    EXPECT_EQ(TakeLog(), "");
}

}  // namespace
}  // namespace tarvo

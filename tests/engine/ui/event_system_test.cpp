/*
 * Sends pointer gestures to probes that write down each handler call as a word, then compares the
 * log, so the order of the calls is checked along with which ones come. Take returns the log and
 * empties it, which makes each expectation cover just what happened since the last one. The cases
 * go from a single pointer to nested handlers, several fingers, changes made from inside a
 * handler, and a pointer that rests while the UI changes.
 */
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/controls/button.h"
#include "tests/support/allocations.h"
#include "tests/support/gestures.h"

namespace tarvo {
namespace {

struct PressProbe : Component,
                    IPointerEnterHandler,
                    IPointerExitHandler,
                    IPointerDownHandler,
                    IPointerUpHandler,
                    IPointerClickHandler {
    void OnPointerEnter(PointerEvent&) override { log += "enter "; }
    void OnPointerExit(PointerEvent&) override { log += "exit "; }
    void OnPointerDown(PointerEvent&) override { log += "down "; }
    void OnPointerUp(PointerEvent&) override { log += "up "; }
    void OnPointerClick(PointerEvent&) override { log += "click "; }
    std::string Take() { return std::exchange(log, ""); }
    std::string log;
};

struct DragProbe : PressProbe, IBeginDragHandler, IDragHandler, IEndDragHandler {
    void OnBeginDrag(PointerEvent&) override { log += "begin "; }
    // Summing the deltas shows whether the way covered before the drag began is lost or passed on.
    void OnDrag(PointerEvent& event) override { moved += event.delta; }
    void OnEndDrag(PointerEvent& event) override {
        log += "end ";
        lastDelta = event.delta;
    }
    Vector2 moved;
    Vector2 lastDelta;
};

using EventSystemTest = UiTest;

TEST_F(EventSystemTest, ADragBeginsAtTheThresholdAndEndsAfterTheClick) {
    auto& probe = AddControl<DragProbe>({0, 0, 100, 100});
    // Nine pixels are too few for a drag, so this stays a plain click. The next gesture covers 40
    // in steps of 10, and the full 40 has to arrive in moved.
    Drag({10, 10}, {19, 10});
    EXPECT_EQ(probe.Take(), "enter down up click exit ");
    Drag({10, 10}, {50, 10});
    EXPECT_EQ(probe.Take(), "enter down begin up click end exit ");
    EXPECT_EQ(probe.moved, Vector2(40, 0));
    EXPECT_EQ(probe.lastDelta, Vector2(10, 0));
    // The mouse is let go outside the probe: exit comes before up, and there is no click, but the
    // drag still gets its end.
    Drag({10, 10}, {200, 10}, 4, Input::kMouseId);
    EXPECT_EQ(probe.Take(), "enter down begin exit up end ");

    // This drag lets buffers grow beforehand, the probe's log among them, as no Take follows. The
    // measured move then starts a drag of its own and must allocate nothing.
    Drag({10, 10}, {50, 10});
    Press({10, 10});
    EXPECT_EQ(AllocationsOf([] { MoveTo({60, 10}); }), 0);
}

TEST_F(EventSystemTest, AChildLetsGoWithoutAClickWhenItsParentDrags) {
    auto& list = AddControl<DragProbe>({0, 0, 200, 200});
    auto& row = AddControl<PressProbe>({0, 0, 200, 100}, &list);
    // The image lies over the point pressed but handles nothing, so its hits go up to the row.
    // Moving off it to 90 stays within the row and must give the row no exit in between.
    Add<Image>({0, 0, 50, 50}, &row);
    Click({10, 10});
    EXPECT_EQ(row.Take(), "enter down up click exit ");
    EXPECT_EQ(list.Take(), "enter exit ");
    Drag({10, 10}, {90, 10});
    // Once the list starts to drag, the row gets its up at once and loses the click. The list gets
    // no down of its own, since the row took the press.
    EXPECT_EQ(row.Take(), "enter down up exit ");
    EXPECT_EQ(list.Take(), "enter begin end exit ");
}

TEST_F(EventSystemTest, FingersAreToldApartAndFiltersLetThemThrough) {
    auto& left = AddControl<PressProbe>({0, 0, 100, 100});
    auto& right = AddControl<PressProbe>({200, 0, 100, 100});
    // The group covers both probes and would take their hits if it blocked raycasts.
    AddControl<AlphaGroup>({0, 0, 400, 400}).blocksRaycasts = false;
    Press({50, 50}, 0);
    Click({250, 50}, 1);
    EXPECT_EQ(left.Take(), "enter down ");
    EXPECT_EQ(right.Take(), "enter down up click exit ");
    // Finger 0 was pressed on the left probe and is lifted over the right one: the left gets the
    // up without a click, the right merely sees a pointer come and go.
    Release({250, 50}, 0);
    EXPECT_EQ(left.Take(), "exit up ");
    EXPECT_EQ(right.Take(), "enter exit ");
}

TEST_F(EventSystemTest, AHandlerMayDestroyItsObjectAndDisableTheSystem) {
    auto& held = AddControl<DragProbe>({0, 0, 100, 100});
    auto& button = AddControl<Button>({200, 0, 100, 100});
    button.onClick.Add([&] {
        DestroyNow(button.GetSceneObject());
        // This runs in the middle of handling finger 1, while finger 0 is dragging the other
        // probe. That drag must still be closed with up, end and exit, and without a click.
        events->SetEnabled(false);
    });
    Press({10, 10}, 0);
    MoveTo({50, 10}, 0);
    Click({250, 50}, 1);
    EXPECT_EQ(held.Take(), "enter down begin up end exit ");
    EXPECT_EQ(EventSystem::Current(), nullptr);
    events->SetEnabled(true);
    // The press was forgotten when the system was disabled, so lifting the finger gives neither up
    // nor click.
    Release({50, 10}, 0);
    EXPECT_EQ(held.Take(), "enter exit ");
}

// A resting pointer over a UI where nothing moves asks only the graphics that cover it, and still
// hears of each way that what takes its hits can change.
TEST_F(EventSystemTest, ARestingMouseHearsOfWhatChangesUnderIt) {
    auto& probe = AddControl<PressProbe>({0, 0, 100, 100});
    Image& under = *probe.GetSceneObject().GetComponent<Image>();
    Image& cover = Add<Image>({0, 0, 200, 200});
    cover.raycastTarget = false;
    Add<Image>({300, 300, 50, 50});
    // Runs three frames without moving the pointer, so a repeated enter or exit would show up in
    // the log.
    const auto rest = [&] {
        for (int frame = 0; frame < 3; ++frame) Frame::Run();
        return probe.Take();
    };
    MoveTo({50, 50}, Input::kMouseId);
    EXPECT_EQ(rest(), "enter ");
    under.raycastTarget = false;
    EXPECT_EQ(rest(), "exit ");
    under.raycastTarget = true;
    EXPECT_EQ(rest(), "enter ");
    cover.raycastTarget = true;
    EXPECT_EQ(rest(), "exit ");
    cover.SetEnabled(false);
    EXPECT_EQ(rest(), "enter ");
    Transform& place = probe.GetTransform();
    const Vector2 home = place.AnchoredPosition();
    place.SetAnchoredPosition({500, 500});
    EXPECT_EQ(rest(), "exit ");
    place.SetAnchoredPosition(home);
    EXPECT_EQ(rest(), "enter ");
    auto& group = AddControl<AlphaGroup>({0, 0, 400, 400});
    EXPECT_EQ(rest(), "exit ");
    group.blocksRaycasts = false;
    EXPECT_EQ(rest(), "enter ");
    // The new canvas first lies in front and takes the hits; an order of -1 puts it behind the
    // probe again.
    auto& front = Add<Image>({0, 0, 400, 400}).GetSceneObject().AddComponent<Canvas>();
    EXPECT_EQ(rest(), "exit ");
    front.sortingOrder = -1;
    EXPECT_EQ(rest(), "enter ");
    EXPECT_EQ(AllocationsOf([] { Frame::Run(); }), 0);
}

}  // namespace
}  // namespace tarvo

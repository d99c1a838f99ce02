/*
 * Turns gestures into posted input. Each pointer step posts one event and runs one frame, so the
 * engine handles it before the next is posted; clicks and drags are chains of such steps.
 */
#include "tests/support/gestures.h"

#include "engine/scene/frame.h"

namespace tarvo {
namespace {

void Step(int finger, PointerAction action, Vector2 at) {
    Input::PostPointer(finger, action, at);
    Frame::Run();
}

}  // namespace

void Press(Vector2 at, int finger) { Step(finger, PointerAction::Down, at); }
void MoveTo(Vector2 to, int finger) { Step(finger, PointerAction::Move, to); }
void Release(Vector2 at, int finger) { Step(finger, PointerAction::Up, at); }

void Click(Vector2 at, int finger) {
    Press(at, finger);
    Release(at, finger);
}

void Drag(Vector2 from, Vector2 to, int steps, int finger) {
    Press(from, finger);
    for (int step = 1; step <= steps; ++step) {
        // Counts from 1, as the press was already at `from`, and the last move lands on `to`. Four
        // steps from 0 to 100 stop at 25, 50, 75 and 100.
        MoveTo(Lerp(from, to, static_cast<float>(step) / steps), finger);
    }
    Release(to, finger);
}

void TypeText(std::string text) {
    Input::PostText(std::move(text));
    Frame::Run();
}

void HitKey(Key key) {
    // Both events are posted before the frame runs, so the key goes down and up within one frame.
    Input::PostKey(key, true);
    Input::PostKey(key, false);
    Frame::Run();
}

Vector2 CenterOf(const Component& part) {
    const Transform& transform = part.GetTransform();
    Canvas* const canvas = part.GetSceneObject().GetComponentInParent<Canvas>(true);
    // Goes from the rectangle's own space to the world, then through the canvas's camera to the
    // screen. A part outside a canvas has no camera to give.
    return WorldToScreenPoint(transform.TransformPoint({transform.GetRect().Center(), 0}),
                              canvas ? canvas->GetCamera() : nullptr);
}

UiTest::UiTest() : events(SceneObject::Create("EventSystem").AddComponent<EventSystem>()) {
    Resize(400, 400);
}

}  // namespace tarvo

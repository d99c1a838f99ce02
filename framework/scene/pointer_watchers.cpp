/*
 * Polls the primary pointer every frame, so these components notice presses without being the
 * element under the pointer. Some act on where the press falls, by showing a marker there or
 * casting a ray into the scene; the others measure how long ago the last press was. They share no
 * state. The marker is shown by a routine that runs on past the frame of the press, borrowing a
 * copy from a pool and handing it back afterwards.
 */
#include "framework/scene/pointer_watchers.h"

#include "engine/content/object_template.h"
#include "engine/input/input.h"
#include "engine/reflect/class.h"
#include "engine/render/camera.h"
#include "engine/scene/collider.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/screen_space.h"

namespace tarvo {
namespace {

// No touches at all counts as a mouse. Otherwise there must be one finger that has just come down
// for a first tap, so a second finger or the second tap of a double tap is refused.
bool IsMouseOrSingleTap() {
    const std::span<const Touch> touches = Input::Touches();
    return touches.empty() || (touches.size() == 1 && touches[0].phase == TouchPhase::Began &&
                               touches[0].tapCount == 1);
}

}  // namespace

void MouseEffect::Describe(Class<MouseEffect>& c) {
    c.Base<Component>()
        .Summary("Shows a copy of a marker for half a second wherever the screen is pressed.")
        .Field("follow", &MouseEffect::follow, "the marker, a UI object under the canvas");
}

void MouseEffect::OnUpdate() {
    // MakeMarker reads through follow without a test of its own, so an empty one has to stop here.
    if (!Input::PointerDown() || !follow) return;
    if (!_canvas) _canvas = GetSceneObject().GetComponentInParent<Canvas>();
    if (!_canvas) return;
    const std::optional<Vector2> point =
        ScreenPointToLocal(_canvas->GetTransform(), Input::PointerPosition(), _canvas->GetCamera());
    // Each press starts a routine of its own, so quick presses can show several markers at once.
    if (point) StartRoutine(ShowMarker(*point));
}

Ref<SceneObject> MouseEffect::MakeMarker() const {
    SceneObject& marker = Instantiate(follow->GetSceneObject(), follow->Parent());
    // The copy starts with the scale, turn and place of the original, so these are set back to
    // neutral; ShowMarker then places it for each press.
    marker.GetTransform().SetLocalScale(Vector3(1));
    marker.GetTransform().SetEulerAngles(Vector3(0));
    marker.GetTransform().SetLocalPosition(Vector3(0));
    return &marker;
}

Routine MouseEffect::ShowMarker(Vector2 canvasPoint) {
    const Ref<SceneObject> marker = pool.Get();
    if (!marker) co_return;
    marker->GetTransform().SetAnchoredPosition(canvasPoint);
    marker->SetActive(true);
    co_await Seconds{0.5f};
    // The marker may have been destroyed during the wait, and a dead one must not go back into the
    // pool.
    if (!marker) co_return;
    pool.PushBack(marker);
    marker->SetActive(false);
}

void ModelClickHandler::Describe(Class<ModelClickHandler>& c) {
    c.Base<Component>()
        .Summary(
            "On a camera's object: reports taps on 3D objects with colliders, not through the "
            "UI.")
        .Callback("onClick", &ModelClickHandler::onClick,
                  "runs with the object of the collider that a tap's ray hit first, within 1000 "
                  "units");
}

void ModelClickHandler::OnUpdate() {
    constexpr float kReach = 1000;
    // The ray is cast only in the frame in which a press begins, and not when the pointer is over
    // the UI.
    if (!_camera || !Input::PointerDown() || EventSystem::IsPointerOverUi()) return;
    const auto hit = Collider::Raycast(_camera->ScreenPointToRay(Input::PointerPosition()), kReach);
    if (hit && IsMouseOrSingleTap()) onClick(hit->collider->GetSceneObject());
}

void MouseEvent::Describe(Class<MouseEvent>& c) {
    c.Base<Component>()
        .Summary("An idle timer: reports when nobody has pressed the screen for a while.")
        .Callback("onMouseDown", &MouseEvent::onMouseDown,
                  "runs every frame while the screen is pressed")
        .Callback("unclickCallback", &MouseEvent::unclickCallback,
                  "runs once, unclickTime seconds after the last press, and is then cleared")
        .Field("unclickTime", &MouseEvent::unclickTime, "the idle seconds before unclickCallback")
        .Field("isUnclickWait", &MouseEvent::isUnclickWait, "whether the idle timer runs");
}

void MouseEvent::OnUpdate() {
    if (Input::PointerHeld()) onMouseDown();
    // The start of a press moves the timer before the test below reads it. With unclickTime at 10,
    // a press 5 seconds after enabling puts the call off until 15 have passed.
    if (Input::PointerDown()) startWaitTime = Time::Now();
    if (isUnclickWait && startWaitTime < Time::Now() - unclickTime) {
        // The callback is taken out before it is called, so it runs once, and a new one that it
        // sets from inside is not wiped.
        std::exchange(unclickCallback, nullptr)();
    }
}

void InputBlockCD::Describe(Class<InputBlockCD>& c) {
    c.Base<Component>()
        .Summary(
            "A repeating idle timer: reports each time nobody has pressed the screen for a "
            "while.")
        .Field("blockCD", &InputBlockCD::blockCD, "the idle seconds between reports")
        .Callback("blockDown", &InputBlockCD::blockDown,
                  "runs after blockCD seconds without a press, and again every blockCD seconds")
        .Method("startCD", &InputBlockCD::startCD,
                "starts counting idle time from 0, so that blockDown runs blockCD seconds from now "
                "unless the screen is pressed")
        .Method("stopCD", &InputBlockCD::stopCD,
                "stops counting: blockDown runs no more until startCD");
}

// Nothing is counted before the first call, as working starts out false. A call while counting
// starts again from 0.
void InputBlockCD::startCD() {
    working = true;
    blockTime = 0;
}

void InputBlockCD::OnUpdate() {
    if (!working) return;
    blockTime = Input::PointerDown() ? 0 : blockTime + Time::DeltaTime();
    // The time must exceed blockCD, not just reach it: at 2 seconds with frames of 0.5, the fifth
    // frame reports. At the default of 0, every frame that adds time and has no press does.
    if (!(blockTime > blockCD)) return;
    // The reset comes before the callback, so the next wait is already counted from 0 when
    // listeners run.
    blockTime = 0;
    blockDown();
}

}  // namespace tarvo

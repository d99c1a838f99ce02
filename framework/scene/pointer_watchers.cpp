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

bool IsMouseOrSingleTap() {
    const std::span<const Touch> touches = Input::Touches();
    return touches.empty() || (touches.size() == 1 && touches[0].phase == TouchPhase::Began &&
                               touches[0].tapCount == 1);
}

}  // namespace

void MouseEffect::Describe(Class<MouseEffect>& c) {
    c.Base<Component>().Field("follow", &MouseEffect::follow);
}

void MouseEffect::OnUpdate() {
    if (!Input::PointerDown() || !follow) return;
    if (!_canvas) _canvas = GetSceneObject().GetComponentInParent<Canvas>();
    if (!_canvas) return;
    const std::optional<Vector2> point =
        ScreenPointToLocal(_canvas->GetTransform(), Input::PointerPosition(), _canvas->GetCamera());
    if (point) StartRoutine(ShowMarker(*point));
}

Ref<SceneObject> MouseEffect::MakeMarker() const {
    SceneObject& marker = Instantiate(follow->GetSceneObject(), follow->Parent());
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
    if (!marker) co_return;
    pool.PushBack(marker);
    marker->SetActive(false);
}

void ModelClickHandler::Describe(Class<ModelClickHandler>& c) {
    c.Base<Component>().Callback("onClick", &ModelClickHandler::onClick);
}

void ModelClickHandler::OnUpdate() {
    constexpr float kReach = 1000;
    if (!_camera || !Input::PointerDown() || EventSystem::IsPointerOverUi()) return;
    const auto hit = Collider::Raycast(_camera->ScreenPointToRay(Input::PointerPosition()), kReach);
    if (hit && IsMouseOrSingleTap()) onClick(hit->collider->GetSceneObject());
}

void MouseEvent::Describe(Class<MouseEvent>& c) {
    c.Base<Component>()
        .Callback("onMouseDown", &MouseEvent::onMouseDown)
        .Callback("unclickCallback", &MouseEvent::unclickCallback)
        .Field("unclickTime", &MouseEvent::unclickTime)
        .Field("isUnclickWait", &MouseEvent::isUnclickWait);
}

void MouseEvent::OnUpdate() {
    if (Input::PointerHeld()) onMouseDown();
    if (Input::PointerDown()) startWaitTime = Time::Now();
    if (isUnclickWait && startWaitTime < Time::Now() - unclickTime) {
        std::exchange(unclickCallback, nullptr)();
    }
}

void InputBlockCD::Describe(Class<InputBlockCD>& c) {
    c.Base<Component>()
        .Field("blockCD", &InputBlockCD::blockCD)
        .Callback("blockDown", &InputBlockCD::blockDown)
        .Method("startCD", &InputBlockCD::startCD)
        .Method("stopCD", &InputBlockCD::stopCD);
}

void InputBlockCD::startCD() {
    working = true;
    blockTime = 0;
}

void InputBlockCD::OnUpdate() {
    if (!working) return;
    blockTime = Input::PointerDown() ? 0 : blockTime + Time::DeltaTime();
    if (!(blockTime > blockCD)) return;
    blockTime = 0;
    blockDown();
}

}  // namespace tarvo

#include "framework/scene/effect_reference.h"

#include "engine/content/object_template.h"
#include "engine/reflect/class.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"

namespace tarvo {

void EffectReference::Describe(Class<EffectReference>& c) {
    using Self = EffectReference;
    c.Base<Component>()
        .Field("refer", &Self::refer)
        .Field("_instance", &Self::_instance, kNotAuthored)
        .Callback("createEvent", &Self::createEvent)
        .Field("delay", &Self::delay)
        .Field("isForceLayer", &Self::isForceLayer)
        .Field("layerName", &Self::layerName)
        .Field("isForceOrder", &Self::isForceOrder)
        .Field("forceOrder", &Self::forceOrder)
        .Field("autoOrder", &Self::autoOrder)
        .Field("startAutoOrder", &Self::startAutoOrder)
        .Property("instance", &Self::Instance, kOutlivesObject)
        // The engine has one kind of animation component, which answers to both names.
        .Property("childrenAnimator", &Self::ChildrenAnimation)
        .Property("childrenAnimation", &Self::ChildrenAnimation)
        .Method("SetChildrenActive", &Self::SetChildrenActive);
}

SceneObject* EffectReference::Instance() {
    if (!Ref<EffectReference>(this)) throw Error("EffectReference is null，该对象已经被释放");
    if (!refer) Log::Error("EffectReference.refer(" + Name() + ")  is null");
    Create();
    return _instance.Get();
}

void EffectReference::SetChildrenActive(bool value) {
    setChildrenActive = true;
    childrenActive = value;
    if (SceneObject* const copy = Instance()) copy->SetActive(value);
}

ClipPlayer* EffectReference::ChildrenAnimation() {
    if (!_animation && Instance()) _animation = _instance->GetComponentInChildren<ClipPlayer>(true);
    return _animation.Get();
}

void EffectReference::SetLayer(Transform& root, std::string_view name) {
    const int layer = LayerNamed(name);
    for (auto* effect : root.GetSceneObject().GetComponentsInChildren<EffectReference>(true)) {
        if (effect->layerName && !effect->layerName->empty()) continue;
        effect->layerName = name;
        effect->isForceLayer = true;
    }
    root.GetSceneObject().ForEachInSubtree([&](SceneObject& object) { object.SetLayer(layer); });
}

void EffectReference::OnDisable() {
    StopAllRoutines();
    _animation = nullptr;
    if (const Ref<SceneObject> copy = std::exchange(_instance, nullptr)) Destroy(*copy);
}

Routine EffectReference::CreateAndShow() {
    co_await EndOfFrame{};
    Create();
    if (delay >= 0.001f) {
        co_await Seconds{delay};
        if (_instance) _instance->SetActive(true);
    } else {
        co_await EndOfFrame{};
        if (_instance) _instance->SetActive(!setChildrenActive || childrenActive);
    }
}

void EffectReference::Create() {
    if (!refer || _instance) return;
    SceneObject& copy = Instantiate(*refer, &GetTransform());
    _instance = &copy;
    for (Transform* part : copy.GetComponentsInChildren<Transform>()) {
        part->GetSceneObject().SetLayer(GetSceneObject().Layer());
    }
    if (isForceLayer) SetLayer(copy.GetTransform(), layerName.value_or("Default"));
    SortAmongCanvas(copy);
    copy.SetActive(false);
    createEvent();
}

void EffectReference::SortAmongCanvas(SceneObject& copy) const {
    Canvas* const canvas = GetSceneObject().GetComponentInParent<Canvas>(true);
    if (!canvas || !(isForceOrder || autoOrder)) return;
    const double base = canvas->Root().sortingOrder;
    for (Renderer* renderer : copy.GetComponentsInChildren<Renderer>(true)) {
        renderer->sortingOrder = TruncateToInt(
            isForceOrder ? base + forceOrder : base + renderer->sortingOrder - startAutoOrder);
    }
}

void SetRendererQueue::Describe(Class<SetRendererQueue>& c) {
    c.Base<Component>()
        .Field("sortingOrder", &SetRendererQueue::sortingOrder)
        .Static("SetOrder", &SetOrder);
}

void SetRendererQueue::SetOrder(SceneObject& object, int order) {
    for (auto* renderer : object.GetComponentsInChildren<Renderer>(true)) {
        renderer->sortingOrder = order;
    }
    for (auto* effect : object.GetComponentsInChildren<EffectReference>(true)) {
        effect->forceOrder = order;
    }
}

void SetRendererQueue::OnCreate() {
    if (sortingOrder != -1) SetOrder(GetSceneObject(), sortingOrder);
}

}  // namespace tarvo

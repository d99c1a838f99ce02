/*
 * Keeps at most one live copy of an effect template under its object. Both the Instance property
 * and the CreateAndShow routine go through Create, which does nothing while a copy exists; it sets
 * layer and sorting order and leaves the copy hidden until the routine or SetChildrenActive shows
 * it. OnDisable destroys the copy, so that the next one starts afresh. SetRendererQueue, a
 * separate component, gives a whole subtree one sorting order.
 */
#include "framework/scene/effect_reference.h"

#include "engine/content/object_template.h"
#include "engine/reflect/class.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"

namespace tarvo {

void EffectReference::Describe(Class<EffectReference>& c) {
    using Self = EffectReference;
    c.Base<Component>()
        .Summary(
            "Shows a fresh copy of an effect template under its object each time it is "
            "enabled, in the right layer and drawn in order with the UI around it.")
        .Field("refer", &Self::refer, "the effect template to copy")
        .Field("_instance", &Self::_instance, kNotAuthored, "the live copy, or nil")
        .Callback("createEvent", &Self::createEvent, "runs after each copy is made")
        .Field("delay", &Self::delay, "seconds between making the copy, hidden, and showing it")
        .Field("isForceLayer", &Self::isForceLayer, "whether the copy goes into layerName")
        .Field("layerName", &Self::layerName, "the name of the object layer for the copy")
        .Field("isForceOrder", &Self::isForceOrder,
               "whether the copy's renderers draw at forceOrder plus the canvas's sorting order")
        .Field("forceOrder", &Self::forceOrder, "the sorting order given when isForceOrder")
        .Field("autoOrder", &Self::autoOrder,
               "whether the copy's renderers add the canvas's sorting order less startAutoOrder "
               "to their own")
        .Field("startAutoOrder", &Self::startAutoOrder, "what autoOrder takes off")
        .Property("instance", &Self::Instance, kOutlivesObject,
                  "the live copy, made at once if there is none; nil, with an error line, "
                  "without refer")
        // The engine has one kind of animation component, which answers to both names.
        .Property("childrenAnimator", &Self::ChildrenAnimation,
                  "the first clip player in the copy, or nil")
        .Property("childrenAnimation", &Self::ChildrenAnimation,
                  "the same clip player, by its other name")
        .Method("SetChildrenActive", &Self::SetChildrenActive,
                "shows or hides the copy, making it if need be; the wish holds for later copies");
}

SceneObject* EffectReference::Instance() {
    // A script can still hold this component after it was destroyed, and a Ref to it then tests
    // false. A missing template is only logged: Create makes nothing then, and the caller gets the
    // copy that exists already, or null.
    if (!Ref<EffectReference>(this)) throw Error("EffectReference is null，该对象已经被释放");
    if (!refer) Log::Error("EffectReference.refer(" + Name() + ")  is null");
    Create();
    return _instance.Get();
}

void EffectReference::SetChildrenActive(bool value) {
    // The wish is stored before Instance runs, because that may make the copy. The first flag
    // tells "never asked" from "asked to hide", which childrenActive alone could not.
    setChildrenActive = true;
    childrenActive = value;
    if (SceneObject* const copy = Instance()) copy->SetActive(value);
}

ClipPlayer* EffectReference::ChildrenAnimation() {
    // The search takes in inactive objects, since a new copy is hidden. The result is kept until
    // OnDisable clears it together with the copy.
    if (!_animation && Instance()) _animation = _instance->GetComponentInChildren<ClipPlayer>(true);
    return _animation.Get();
}

void EffectReference::SetLayer(Transform& root, std::string_view name) {
    const int layer = LayerNamed(name);
    for (auto* effect : root.GetSceneObject().GetComponentsInChildren<EffectReference>(true)) {
        // References inside the subtree that name no layer take over this one, so that copies they
        // make later land in it as well. One with a layer name of its own keeps it for its later
        // copies, though its present objects are moved below like the rest.
        if (effect->layerName && !effect->layerName->empty()) continue;
        effect->layerName = name;
        effect->isForceLayer = true;
    }
    root.GetSceneObject().ForEachInSubtree([&](SceneObject& object) { object.SetLayer(layer); });
}

void EffectReference::OnDisable() {
    // Stopped first, or a routine still waiting could make or show a copy after the object was
    // disabled. _instance is emptied before the copy is destroyed, so nothing finds the dying copy
    // through it.
    StopAllRoutines();
    _animation = nullptr;
    if (const Ref<SceneObject> copy = std::exchange(_instance, nullptr)) Destroy(*copy);
}

Routine EffectReference::CreateAndShow() {
    co_await EndOfFrame{};
    Create();
    // A delay under a millisecond counts as none, and the copy is shown at the next frame end.
    // After either wait _instance is tested again, as the copy may have been destroyed meanwhile.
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
    // Stored before createEvent runs, so that a handler reading the instance property gets this
    // copy instead of making a second one.
    _instance = &copy;
    for (Transform* part : copy.GetComponentsInChildren<Transform>()) {
        part->GetSceneObject().SetLayer(GetSceneObject().Layer());
    }
    // The forced layer has to come after the loop above, which would otherwise overwrite it with
    // this object's own layer.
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
        // On a canvas at 100, forceOrder 5 puts all renderers at 105. With autoOrder and
        // startAutoOrder 10, renderers at 12 and 13 go to 102 and 103, so they keep their order
        // among themselves. If both flags are set, isForceOrder wins.
        renderer->sortingOrder = TruncateToInt(
            isForceOrder ? base + forceOrder : base + renderer->sortingOrder - startAutoOrder);
    }
}

void SetRendererQueue::Describe(Class<SetRendererQueue>& c) {
    c.Base<Component>()
        .Summary("Gives every renderer under its object one sorting order when it is made.")
        .Field("sortingOrder", &SetRendererQueue::sortingOrder, "the order to give, or -1 for none")
        .Static("SetOrder", &SetOrder,
                "gives every renderer under an object, inactive ones too, a sorting order, and "
                "every effect reference there that order as its forceOrder");
}

void SetRendererQueue::SetOrder(SceneObject& object, int order) {
    for (auto* renderer : object.GetComponentsInChildren<Renderer>(true)) {
        renderer->sortingOrder = order;
    }
    for (auto* effect : object.GetComponentsInChildren<EffectReference>(true)) {
        // This reaches copies made later, and only where isForceOrder is set; there the canvas's
        // order is added on top.
        effect->forceOrder = order;
    }
}

void SetRendererQueue::OnCreate() {
    // Since -1 means leave alone, this field cannot give that order, but a direct call of SetOrder
    // can.
    if (sortingOrder != -1) SetOrder(GetSceneObject(), sortingOrder);
}

}  // namespace tarvo

#include "framework/ui/controls/button_scale.h"

#include "engine/reflect/class.h"

namespace tarvo {

void CurveItem::Describe(Class<CurveItem>& c) {
    c.Field("name", &CurveItem::name).Field("curve", &CurveItem::curve);
}

void CurveManager::Describe(Class<CurveManager>& c) {
    c.Base<Component>().Field("curves", &CurveManager::curves);
}

const AnimationCurve& CurveManager::Simple() {
    static const AnimationCurve simple = AnimationCurve::Smooth();
    return simple;
}

const AnimationCurve& CurveManager::GetCurveByName(const std::optional<std::string>& n) {
    if (!n || !instance) return Simple();
    const auto found = instance->map.find(*n);
    return found == instance->map.end() ? Simple() : found->second;
}

void CurveManager::OnCreate() {
    instance = this;
    for (const CurveItem& item : curves) {
        if (!map.emplace(item.name, item.curve).second) {
            throw Error("CurveManager has two curves named \"" + item.name + "\"");
        }
    }
    curves.clear();
}

void ButtonScale::Describe(Class<ButtonScale>& c) {
    c.Base<Component>()
        .Field("from", &ButtonScale::from)
        .Field("to", &ButtonScale::to)
        .Field("curveName", &ButtonScale::curveName)
        .Field("headTime", &ButtonScale::headTime)
        .Field("tailTime", &ButtonScale::tailTime)
        .Field("target", &ButtonScale::target);
}

void ButtonScale::OnCreate() {
    if (!target) target = GetSceneObject();
    btn = GetSceneObject().GetComponent<TButton>();
    if (!btn) return;
    btn->interactableChanged.Add([self = Ref(this)](bool interactable) {
        if (self && !interactable) self->ResetScale();
    });
}

void ButtonScale::ScaleTo(Vector3 end, float duration, const AnimationCurve& curve) {
    if (btn && !btn->IsInteractable()) return;
    if (!target || !GetSceneObject().IsActiveInHierarchy()) return;
    currentAnim.Stop();
    if (!(duration > 0)) return SetScale(end);
    currentAnim = StartRoutine(Animate(target->GetTransform().LocalScale(), end, duration, curve));
}

Routine ButtonScale::Animate(Vector3 start, Vector3 end, float duration, AnimationCurve curve) {
    const double startTime = Time::Now();
    while (true) {
        const float t = Clamp01(static_cast<float>(Time::Now() - startTime) / duration);
        SetScale(glm::mix(start, end, curve.Evaluate(t)));
        if (t == 1) break;
        co_await EndOfFrame{};
    }
}

void ButtonScale::SetScale(Vector3 scale) {
    if (target) target->GetTransform().SetLocalScale(scale);
}

}  // namespace tarvo

/*
 * Runs the scaling of a pressed object as a routine that each new request replaces. The pointer
 * handlers come to ScaleTo, which refuses or starts Animate from the scale the target has at that
 * moment; Animate then writes one scale a frame through SetScale. Releases find their curve
 * through the static instance that CurveManager sets at creation, and fall back on the simple
 * curve.
 */
#include "framework/ui/controls/button_scale.h"

#include "engine/reflect/class.h"

namespace tarvo {

void CurveItem::Describe(Class<CurveItem>& c) {
    c.Summary("A curve of a CurveManager under its name.")
        .Field("name", &CurveItem::name, "the name a ButtonScale's curveName picks it by")
        .Field("curve", &CurveItem::curve,
               "the curve, from 0 at time 0 to 1 at time 1; values beyond 1 overshoot");
}

void CurveManager::Describe(Class<CurveManager>& c) {
    c.Base<Component>()
        .Summary(
            "Keeps named curves for the releases of ButtonScale; the one created last is the one "
            "asked, and a name it lacks gives an ease in and out.")
        .Field("curves", &CurveManager::curves,
               "the curves, which it takes in at creation and empties; two of a name are an "
               "error there");
}

// Built at the first call and kept until the program ends, so the reference stays valid without a
// manager.
const AnimationCurve& CurveManager::Simple() {
    static const AnimationCurve simple = AnimationCurve::Smooth();
    return simple;
}

// Looks up with find, so asking for an unknown name adds nothing to the map. The reference may
// point into the manager's map.
const AnimationCurve& CurveManager::GetCurveByName(const std::optional<std::string>& n) {
    if (!n || !instance) return Simple();
    const auto found = instance->map.find(*n);
    return found == instance->map.end() ? Simple() : found->second;
}

void CurveManager::OnCreate() {
    instance = this;
    for (const CurveItem& item : curves) {
        // emplace keeps the first entry and reports false for a second of the same name. The throw
        // skips the clear below, and the entries taken in before it stay in the map.
        if (!map.emplace(item.name, item.curve).second) {
            throw Error("CurveManager has two curves named \"" + item.name + "\"");
        }
    }
    curves.clear();
}

void ButtonScale::Describe(Class<ButtonScale>& c) {
    c.Base<Component>()
        .Summary(
            "Scales a target up while its object is pressed and back at release, unless the "
            "TButton there, if any, is not interactable.")
        .Field("from", &ButtonScale::from,
               "the scale at rest, also set at once at enable, at disable and when the button "
               "stops being interactable")
        .Field("to", &ButtonScale::to, "the scale while pressed")
        .Field("curveName", &ButtonScale::curveName,
               "the name of the release's curve in the CurveManager; the press always eases in "
               "and out")
        .Field("headTime", &ButtonScale::headTime,
               "how long the press takes, in seconds; 0 or less jumps")
        .Field("tailTime", &ButtonScale::tailTime,
               "how long the release takes, in seconds; 0 or less jumps")
        .Field("target", &ButtonScale::target, "the object that scales; nil for its own");
}

void ButtonScale::OnCreate() {
    if (!target) target = GetSceneObject();
    btn = GetSceneObject().GetComponent<TButton>();
    if (!btn) return;
    btn->interactableChanged.Add([self = Ref(this)](bool interactable) {
        // ScaleTo refuses once the button is not interactable, so the resting scale is written
        // directly.
        if (self && !interactable) self->ResetScale();
    });
}

void ButtonScale::ScaleTo(Vector3 end, float duration, const AnimationCurve& curve) {
    if (btn && !btn->IsInteractable()) return;
    if (!target || !GetSceneObject().IsActiveInHierarchy()) return;
    // Stopped before the jump as well, or the old routine would write over it a frame later.
    currentAnim.Stop();
    // Written as a negation so that a NaN duration jumps too.
    if (!(duration > 0)) return SetScale(end);
    // Starts from the present scale: a release when the press has only reached 1.05 goes back from
    // 1.05, not from `to`.
    currentAnim = StartRoutine(Animate(target->GetTransform().LocalScale(), end, duration, curve));
}

// Takes the curve by value, since the routine runs on over later frames and needs a copy of its
// own.
Routine ButtonScale::Animate(Vector3 start, Vector3 end, float duration, AnimationCurve curve) {
    const double startTime = Time::Now();
    while (true) {
        // The times are subtracted as doubles, and only the small difference becomes a float. With
        // a duration of 0.1, 0.05 s gives 0.5, and 0.13 s is clamped to exactly 1, which the test
        // for the end relies on.
        const float t = Clamp01(static_cast<float>(Time::Now() - startTime) / duration);
        // mix goes past the end for curve values over 1: from 1.1 to 1, a value of 1.2 gives 0.98.
        SetScale(glm::mix(start, end, curve.Evaluate(t)));
        if (t == 1) break;
        co_await EndOfFrame{};
    }
}

void ButtonScale::SetScale(Vector3 scale) {
    if (target) target->GetTransform().SetLocalScale(scale);
}

}  // namespace tarvo

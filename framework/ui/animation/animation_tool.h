// One-off animations of any scene object, and waits in animation time. A `Yield` operation gives
// the routine for its caller to await; its companion runs it on the tool's singleton, so that it
// goes on whatever becomes of the object's own components. An object that is gone ends either.
#pragma once

#include "framework/core/sington_mng.h"
#include "framework/ui/animation/trunk_animation.h"

namespace tarvo {

class AnimationTool final : public TrunkAnimation, public ISington, public AnimationSwitches {
public:
    using Target = Ref<SceneObject>;

    static void Describe(Class<AnimationTool>& c);

    static AnimationTool& Instance() { return SingtonMng::GetMono<AnimationTool>(); }

    static Routine Wait(float time);

    static void TranslateTo(Transform& transform, Vector3 p) { transform.SetLocalPosition(p); }
    static void RotateTo(Transform& transform, Vector3 p) { transform.SetLocalEulerAngles(p); }
    static void TranslateTo(SceneObject& o, Vector3 p) { TranslateTo(o.GetTransform(), p); }
    static void RotateTo(SceneObject& o, Vector3 p) { RotateTo(o.GetTransform(), p); }

    // Each activates the animation's object and plays the animation to its end first.
    static Routine YieldPlayNDestroy(Ref<TrunkAnimation> script);
    static Routine YieldPlayNHide(Ref<TrunkAnimation> script);
    static Routine YieldPlayNShow(Ref<TrunkAnimation> script);

    // These use the object's own tween, with its curve, delay and direction, or add one.
    static Routine YieldDestroyObjectWithAlpha(Target o, float duration);
    static Routine YieldHideObjectWithAlpha(Target o, float duration);
    static Routine YieldShowObjectWithAlpha(Target o, float duration);
    static Routine YieldAlpha(Target o, float duration, float from, float to);
    static Routine YieldDestroyObjectWithScale(Target o, float duration, float from, float to);
    // Leaves the hidden object at the scale `from`.
    static Routine YieldHideObjectWithScale(Target o, float duration, float from, float to);
    static Routine YieldShowObjectWithScale(Target o, float duration, float from, float to);
    // `to` comes first here. A `from` of -1 is the present scale.
    static Routine YieldScale(Target o, float duration, float to, float from);

    static void DestroyObjectWithAlpha(Target o, float duration);
    static void HideObjectWithAlpha(Target o, float duration);
    static void ShowObjectWithAlpha(Target o, float duration);
    static void Alpha(Target o, float duration, float from, float to);
    static void DestroyObjectWithScale(Target o, float duration, float from, float to);
    static void HideObjectWithScale(Target o, float duration, float from, float to);
    static void ShowObjectWithScale(Target o, float duration, float from, float to);
    static void Scale(Target o, float duration, float to, float from);

    template <class T>
    static T& CheckComponent(SceneObject& o) {
        T* const present = o.GetComponent<T>();
        return present ? *present : o.AddComponent<T>();
    }

    // The id of the latest wait.
    static inline std::int64_t waitId = 0;
};

}  // namespace tarvo

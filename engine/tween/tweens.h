// Where tweens are started and cancelled. They run among the frame's updates, in the order they
// were started, whether or not their target is active.
#pragma once

#include "engine/tween/tween.h"

namespace tarvo::engine {

class Tweens {
public:
    static void Describe(Class<Tweens>& c);

    // The tween lives until it has ended: to keep it longer, hold a Ref or share it.
    static Tween& To(SceneObject& target, TweenProperty property, Vector4 to, float seconds);
    // These move nothing but the tween's own value. An owner ends the tween when it is destroyed.
    static Tween& Number(float from, float to, float seconds, SceneObject* owner = nullptr);
    static Tween& After(float seconds, Action<> call, SceneObject* owner = nullptr);

    // The target's tweens of one property, or all of them.
    static void Cancel(SceneObject& target, std::optional<TweenProperty> property = std::nullopt);
    static void CancelAll();
    static bool IsTweening(SceneObject& target);

    // Gives a tween its turn after all the others.
    static Tween& Enlist(std::shared_ptr<Tween> tween);

private:
    class Runner;
};

}  // namespace tarvo::engine

// One running change of a value. It is described by chaining, and takes its first step in the frame
// after it was made:
//
//   Tweens.Scale(icon, 1.2, 0.3):Ease(TweenEase.BackOut):Delay(0.1):OnComplete(function() end)
//
// It starts from what the property is when the delay has passed. It ends by itself, when it is
// cancelled, or with its target; only the first calls OnComplete.
#pragma once

#include <optional>

#include "engine/base/callback.h"
#include "engine/scene/animation_curve.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_property.h"

namespace tarvo::engine {

// How the passes after the first run.
enum class TweenLoop { Restart, Alternate };
void Describe(Enum<TweenLoop>& e);

class Tween final : public Object {
public:
    // The value on the way from `from` to `to`, for what does not go straight.
    using Course = Callback<Vector4(Vector4 from, Vector4 to, float progress)>;

    static void Describe(Class<Tween>& c);

    // Tweens::To makes and runs them. Without a target the property is None.
    Tween(SceneObject* target, TweenProperty property, Vector4 to, float seconds);

    Tween& From(Vector4 from);
    Tween& Along(Course course);
    Tween& Ease(TweenEase ease);
    Tween& Curve(const AnimationCurve& curve);
    // Before the first pass only.
    Tween& Delay(float seconds);
    // 0 passes or fewer never end.
    Tween& Loop(TweenLoop loop, int passes);
    // Ignores the time scale.
    Tween& Unscaled();
    // After every write, with the value's first number.
    Tween& OnUpdate(Action<float> callback);
    Tween& OnComplete(Action<> callback);

    // The value stays as it is.
    void Cancel();
    bool IsRunning() const { return running_ && (target_ || !hasTarget_); }
    // Seconds until it ends; infinite if it never does.
    double Remaining() const;

    bool paused = false;

private:
    friend class Tweens;
    friend class TweenSequence;

    void Advance();
    float ProgressAt(double time) const;

    Ref<SceneObject> target_;
    bool hasTarget_;
    TweenProperty property_;
    std::optional<Vector4> from_;
    Vector4 to_;
    Vector4 value_{0};
    Course course_;

    double seconds_;
    double delay_ = 0;
    // Negative while it waits for its turn in a sequence.
    double elapsed_ = 0;
    TweenEase ease_ = TweenEase::Linear;
    std::optional<AnimationCurve> curve_;
    TweenLoop loop_ = TweenLoop::Restart;
    int passes_ = 1;
    bool unscaled_ = false;

    Action<float> onUpdate_;
    Action<> onComplete_;
    bool running_ = true;
    std::int64_t steppedInFrame_;
    // Its place among the running tweens is the entry with this number.
    std::uint64_t turn_ = 0;
};

}  // namespace tarvo::engine

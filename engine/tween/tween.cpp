/*
 * Carries a value from a start to an end over time, writing it to the target's property if there
 * is one and handing its first number to a callback. The chained setters only store settings;
 * Advance does the work, from clock and delay through progress and shape to the write, the
 * callbacks and the end.
 */
#include "engine/tween/tween.h"

#include <limits>

#include "engine/base/log.h"
#include "engine/reflect/class.h"
#include "engine/scene/time.h"

namespace tarvo::engine {

void Describe(Enum<TweenLoop>& e) {
    e.Summary("How a tween's passes after the first run: from the start again, or back and forth.")
        .Values({"Restart", "Alternate"});
}

void Tween::Describe(Class<Tween>& c) {
    c.Summary(
         "One running change of a property, set up by chaining its methods; it takes its "
         "first step in the next frame, from what the property is then.")
        .Field("paused", &Tween::paused, "holds it where it is while true")
        .Field("value", &Tween::value_, kReadOnly, "its value now, as four numbers")
        .Property("isRunning", &Tween::IsRunning,
                  "whether it has neither ended nor lost its target")
        .Method(
            "From", [](Tween& self, const Value& v) { return &self.From(ChannelsOf(v)); },
            "starts it from this value (a number, vector or colour) instead of the property's own")
        .Method("Ease", &Tween::Ease, "gives it a shape of way")
        .Method("Curve", &Tween::Curve,
                "gives it the shape of a curve from time 0 to 1, in place of an ease")
        .Method("Delay", &Tween::Delay, "waits that many seconds before the first pass")
        .Method(
            "Loop",
            [](Tween& self, TweenLoop loop, std::optional<int> passes) {
                return &self.Loop(loop, passes.value_or(0));
            },
            "runs it again in a way, for a number of passes; 0 or none never ends")
        .Method("Unscaled", &Tween::Unscaled, "makes it run on real time, whatever the time scale")
        .Method("OnUpdate", &Tween::OnUpdate,
                "runs a function after every step, given the value's first number")
        .Method("OnComplete", &Tween::OnComplete,
                "runs a function when it ends by itself, not when it is cancelled")
        .Method("Cancel", &Tween::Cancel, "ends it, leaving the value where it is");
}

// Counting the current frame as stepped puts the first step in the next one, after the chain is
// complete. hasTarget_ tells a tween made without a target, which runs on, from one whose target
// has gone. A negative or NaN length becomes 0.
Tween::Tween(SceneObject* target, TweenProperty property, Vector4 to, float seconds)
    : target_(target),
      hasTarget_(target != nullptr),
      property_(property),
      to_(to),
      seconds_(seconds > 0 ? seconds : 0),
      steppedInFrame_(Time::Frame()) {}

Tween& Tween::From(Vector4 from) {
    from_ = from;
    return *this;
}

Tween& Tween::Along(Course course) {
    course_ = std::move(course);
    return *this;
}

Tween& Tween::Ease(TweenEase ease) {
    ease_ = ease;
    // Advance prefers a curve, so it must go for the ease to count: the later call of Ease and
    // Curve wins.
    curve_.reset();
    return *this;
}

Tween& Tween::Curve(const AnimationCurve& curve) {
    curve_ = curve;
    return *this;
}

Tween& Tween::Delay(float seconds) {
    delay_ = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::Loop(TweenLoop loop, int passes) {
    loop_ = loop;
    passes_ = passes;
    return *this;
}

Tween& Tween::Unscaled() {
    unscaled_ = true;
    return *this;
}

Tween& Tween::OnUpdate(Action<float> callback) {
    // Once ended, a tween would neither run a new callback nor let go of it, so it takes none.
    if (running_) onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(Action<> callback) {
    if (running_) onComplete_ = std::move(callback);
    return *this;
}

// The callbacks go too: one that mentions its own tween would keep both for ever.
void Tween::Cancel() {
    running_ = false;
    onUpdate_ = nullptr;
    onComplete_ = nullptr;
}

double Tween::Remaining() const {
    if (!IsRunning()) return 0;
    if (passes_ <= 0) return std::numeric_limits<double>::infinity();
    // With a delay of 0.5 and two passes of 1 second, 1.5 seconds are left at an elapsed time of
    // 1. Past the end the result is negative.
    return delay_ + seconds_ * passes_ - elapsed_;
}

void Tween::Advance() {
    if (!IsRunning()) return Cancel();
    // At most one step a frame, however often this is called. While paused the clock stands still,
    // and so does the delay.
    if (paused || std::exchange(steppedInFrame_, Time::Frame()) == Time::Frame()) return;
    elapsed_ += unscaled_ ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (elapsed_ < delay_) return;

    // Read once, after the delay, and kept, so that later passes run from the same start.
    if (!from_) from_ = target_ ? ReadProperty(*target_, property_) : Vector4(0);
    const float linear = ProgressAt(elapsed_ - delay_);
    const float progress = curve_ ? curve_->Evaluate(linear) : engine::Ease(ease_, linear);
    // The mix is not clamped, which lets Back and Elastic go beyond the end value.
    value_ = course_ ? course_(*from_, to_, progress) : glm::mix(*from_, to_, progress);
    if (target_) WriteProperty(*target_, property_, value_);
    Guarded([this] { onUpdate_(value_.x); });

    // The update callback may have cancelled the tween, and then onComplete must not run.
    if (!IsRunning() || Remaining() > 0) return;
    // Cancel clears the callback, hence the copy; calling it last lets it see the tween as ended.
    const Action<> complete = onComplete_;
    Cancel();
    complete();
}

float Tween::ProgressAt(double time) const {
    // The end is pinned to the last pass at progress 1, where the division would already give the
    // next pass at 0. Two alternating passes of 1 second give 0.75 at time 1.25 and end at 0, back
    // at the start. A length of 0 also goes this way, avoiding a division by zero.
    const bool isOver = seconds_ == 0 || Remaining() <= 0;
    const double pass = isOver ? std::max(passes_, 1) - 1 : std::floor(time / seconds_);
    const double progress = isOver ? 1 : time / seconds_ - pass;
    const bool runsBack = loop_ == TweenLoop::Alternate && std::fmod(pass, 2) == 1;
    return static_cast<float>(runsBack ? 1 - progress : progress);
}

}  // namespace tarvo::engine

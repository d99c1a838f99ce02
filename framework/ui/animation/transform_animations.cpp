/*
 * Turns a tween's curve value into a scale, a rotation or a position of the animation's own
 * object. TTweenAnimation keeps the time and calls TweenPlayIntervarl with the value; the
 * overrides here blend from and to without clamping, so a curve that overshoots carries the object
 * past its ends. The line tweens first copy the current coordinate of locked axes into from and
 * to. ShakeAnimation stands apart: it has no curve or length and goes on until Stop.
 */
#include "framework/ui/animation/transform_animations.h"

#include "engine/base/random.h"
#include "engine/reflect/class.h"
#include "framework/core/bezier.h"

namespace tarvo {
namespace {

// Writes the present coordinate into both ends, so the blend returns it whatever the value: with z
// locked at 5, from.z and to.z become 5. These are the animation's own fields, so what they held
// on that axis is lost. N follows from the position's type; a two-dimensional one leaves z alone.
template <glm::length_t N>
void PinLockedAxes(Vector3 locks, glm::vec<N, float> position, Vector3& from, Vector3& to) {
    for (int axis = 0; axis < N; ++axis) {
        if (locks[axis] == 1) from[axis] = to[axis] = position[axis];
    }
}

}  // namespace

void ScaleAnimation::Describe(Class<ScaleAnimation>& c) {
    c.Base<TTweenAnimation>()
        .Summary("Tweens its object's local scale; the curve may carry it beyond from and to.")
        .Field("from", &ScaleAnimation::from, "the scale at the start, (0.5, 0.5, 0.5) at first")
        .Field("to", &ScaleAnimation::to, "the scale at the end, (1, 1, 1) at first");
}

// The blend is not clamped: from 0.5 to 1, a value of 1.2 gives a scale of 1.1.
void ScaleAnimation::TweenPlayIntervarl(float value) {
    GetTransform().SetLocalScale(glm::mix(from, to, value));
}

void RotateAnimation::Describe(Class<RotateAnimation>& c) {
    c.Base<TTweenAnimation>()
        .Summary("Tweens its object's local rotation, as angles in degrees about each axis.")
        .Field("from", &RotateAnimation::from, "the angles at the start, in degrees")
        .Field("to", &RotateAnimation::to,
               "the angles at the end, in degrees, (180, 180, 180) at first");
}

// Blends each angle as a plain number and not by the shortest way, so 0 to 360 is a full turn and
// 0 to 180 stands at 90 halfway.
void RotateAnimation::TweenPlayIntervarl(float value) {
    GetTransform().SetLocalEulerAngles(glm::mix(from, to, value));
}

void LineAnimation::Describe(Class<LineAnimation>& c) {
    c.Base<TTweenAnimation>()
        .Summary("Moves its object's local position along a straight line.")
        .Field("isLockAxes", &LineAnimation::isLockAxes,
               "an axis that has exactly 1 here stays where it is, for others to move; (0, 0, 1) "
               "pins z")
        .Field("from", &LineAnimation::from, "the position at the start")
        .Field("to", &LineAnimation::to, "the position at the end");
}

// This form of the blend gives a pinned coordinate back exactly, so it cannot drift.
void LineAnimation::TweenPlayIntervarl(float value) {
    // Repeated before every write, so that a locked axis follows whatever else has moved it since
    // the last one.
    PinLockedAxes(isLockAxes, GetTransform().LocalPosition(), from, to);
    GetTransform().SetLocalPosition(LerpUnclamped(from, to, value));
}

void RTLineAnimation::Describe(Class<RTLineAnimation>& c) {
    c.Base<LineAnimation>().Summary(
        "A LineAnimation of the anchored position of its UI rectangle; only the x and y locks "
        "count.");
}

void RTLineAnimation::TweenPlayIntervarl(float value) {
    PinLockedAxes(isLockAxes, GetTransform().AnchoredPosition(), from, to);
    // The blend runs in three dimensions and z is dropped at the end.
    GetTransform().SetAnchoredPosition(Vector2(LerpUnclamped(from, to, value)));
}

void BezierLineAnimation::Describe(Class<BezierLineAnimation>& c) {
    c.Base<TTweenAnimation>()
        .Summary("Moves its object's local position along a quadratic curve.")
        .Field("from", &BezierLineAnimation::from, "the position at the start")
        .Field("cross", &BezierLineAnimation::cross, "the control point that the curve bends to")
        .Field("to", &BezierLineAnimation::to, "the position at the end")
        .Method("GetPointAtTime", &BezierLineAnimation::GetPointAtTime,
                "the point of the curve (start, control, end) at t, 0 the start and 1 the end");
}

Vector3 BezierLineAnimation::GetPointAtTime(Vector3 p0, Vector3 p1, Vector3 p2, float t) const {
    return Bezier(p0, p1, p2).GetPointAtTime(t);
}

// The curve's value serves directly as the parameter t, so easing changes the pace along the path
// and not its shape.
void BezierLineAnimation::TweenPlayIntervarl(float value) {
    GetTransform().SetLocalPosition(GetPointAtTime(from, cross, to, value));
}

void FantasyLineAnimation::Describe(Class<FantasyLineAnimation>& c) {
    using Self = FantasyLineAnimation;
    c.Base<TTweenAnimation>()
        .Summary(
            "Moves its object along a line with a swing to its left, in the x-y plane, that a "
            "second curve shapes.")
        .Field("fantasyCurve", &Self::fantasyCurve,
               "the swing over the pass, read at the tween's value; the default is flat, a "
               "straight line")
        .Field("fantasyCurveRange", &Self::fantasyCurveRange,
               "the swing for a curve value of 1, in lengths of the line")
        .Field("isLockAxes", &Self::isLockAxes,
               "an axis that has exactly 1 here stays where it is; (0, 0, 1) pins z")
        .Field("from", &Self::from, "the position at the start")
        .Field("to", &Self::to, "the position at the end")
        .Field("IsLineDirection", &Self::IsLineDirection,
               "turns the object about z by the slope of the swing, and by a half turn more while "
               "it runs backwards");
}

// Works out the sideways vector once for each Play; from, to or fantasyCurveRange changed during a
// play affect the swing only from the next one.
void FantasyLineAnimation::TweenLoadFrame() {
    TTweenAnimation::TweenLoadFrame();
    const float angle = std::atan2(to.y - from.y, to.x - from.x);
    const float reach = glm::distance(from, to) * fantasyCurveRange;
    // The line's direction turned a quarter to the left, at the line's length times the range.
    // From (0, 0) to (3, 4) with range 1, the length is 5 and the swing (-4, 3).
    swing_ = Vector3(-std::sin(angle), std::cos(angle), 0) * reach;
}

void FantasyLineAnimation::TweenPlayIntervarl(float value) {
    Transform& transform = GetTransform();
    PinLockedAxes(isLockAxes, transform.LocalPosition(), from, to);
    transform.SetLocalPosition(LerpUnclamped(from, to, value) +
                               swing_ * fantasyCurve.Evaluate(value));
    if (IsLineDirection) transform.SetLocalEulerAngles({0, 0, Heading(value)});
}

// Measures the slope of the swing curve over a short stretch ahead of the value and turns it into
// degrees. A rise of 0.02 over 0.02 is a slope of 1, so 45 forwards and 45 - 180 = -135 backwards.
// The stretch is a divisor and must stay above zero.
float FantasyLineAnimation::Heading(float value) const {
    // While the game clock stands still the frame has no length to measure a slope over.
    const float ahead = Time::DeltaTime() > 0 ? Time::DeltaTime() : gap_;
    const float rise = fantasyCurve.Evaluate(value + ahead) - fantasyCurve.Evaluate(value);
    return std::atan(rise / ahead) / kDegreesToRadians - (mClock_ ? 0 : 180);
}

void ShakeAnimation::Describe(Class<ShakeAnimation>& c) {
    c.Base<TrunkAnimation>()
        .Summary(
            "Makes its object jump about its place on a circle, in real time whatever the time "
            "scale; Stop puts it back.")
        .Field("shakeRange", &ShakeAnimation::shakeRange, "the circle's radius, in units")
        .Field("shakeRate", &ShakeAnimation::shakeRate, "seconds of real time between jumps")
        .Field("lookX", &ShakeAnimation::lookX, "keeps x still")
        .Field("lookY", &ShakeAnimation::lookY, "keeps y still");
}

// Sets the playing flag and the centre of the circle together; OnUpdate relies on the centre being
// there whenever the flag is set.
void ShakeAnimation::Play() {
    sinceJump_ = 0;
    isPlaying_ = true;
    cachePos_ = GetTransform().LocalPosition();
}

void ShakeAnimation::Stop() {
    isPlaying_ = false;
    // Taking the stored place out makes a second Stop harmless: it finds none and leaves the
    // object where it has been put since.
    if (cachePos_) GetTransform().SetLocalPosition(*std::exchange(cachePos_, std::nullopt));
}

// Ignores the step it is given and counts unscaled time itself. The global pause still holds it,
// because the base then does not call this.
void ShakeAnimation::OnUpdate(float) {
    if (!isPlaying_) return;
    sinceJump_ += Time::UnscaledDeltaTime();
    if (sinceJump_ < shakeRate) return;
    // Starts from zero and drops the excess: at a rate of 0.1 with frames of 0.03, a jump comes
    // every fourth frame. A rate of 0 jumps in each update.
    sinceJump_ = 0;
    const float angle = Random::Range(0, 2 * kPi);
    const Vector3 jump(lookX ? 0 : std::sin(angle), lookY ? 0 : std::cos(angle), 0);
    // Each jump is taken from the stored centre and not from the last place, so the jumps never
    // add up to a drift.
    GetTransform().SetLocalPosition(*cachePos_ + jump * shakeRange);
}

}  // namespace tarvo

#include "framework/ui/animation/transform_animations.h"

#include "engine/base/random.h"
#include "engine/reflect/class.h"
#include "framework/core/bezier.h"

namespace tarvo {
namespace {

template <glm::length_t N>
void PinLockedAxes(Vector3 locks, glm::vec<N, float> position, Vector3& from, Vector3& to) {
    for (int axis = 0; axis < N; ++axis) {
        if (locks[axis] == 1) from[axis] = to[axis] = position[axis];
    }
}

}  // namespace

void ScaleAnimation::Describe(Class<ScaleAnimation>& c) {
    c.Base<TTweenAnimation>().Field("from", &ScaleAnimation::from).Field("to", &ScaleAnimation::to);
}

void ScaleAnimation::TweenPlayIntervarl(float value) {
    GetTransform().SetLocalScale(glm::mix(from, to, value));
}

void RotateAnimation::Describe(Class<RotateAnimation>& c) {
    c.Base<TTweenAnimation>()
        .Field("from", &RotateAnimation::from)
        .Field("to", &RotateAnimation::to);
}

void RotateAnimation::TweenPlayIntervarl(float value) {
    GetTransform().SetLocalEulerAngles(glm::mix(from, to, value));
}

void LineAnimation::Describe(Class<LineAnimation>& c) {
    c.Base<TTweenAnimation>()
        .Field("isLockAxes", &LineAnimation::isLockAxes)
        .Field("from", &LineAnimation::from)
        .Field("to", &LineAnimation::to);
}

// This form of the blend gives a pinned coordinate back exactly, so it cannot drift.
void LineAnimation::TweenPlayIntervarl(float value) {
    PinLockedAxes(isLockAxes, GetTransform().LocalPosition(), from, to);
    GetTransform().SetLocalPosition(LerpUnclamped(from, to, value));
}

void RTLineAnimation::Describe(Class<RTLineAnimation>& c) { c.Base<LineAnimation>(); }

void RTLineAnimation::TweenPlayIntervarl(float value) {
    PinLockedAxes(isLockAxes, GetTransform().AnchoredPosition(), from, to);
    GetTransform().SetAnchoredPosition(Vector2(LerpUnclamped(from, to, value)));
}

void BezierLineAnimation::Describe(Class<BezierLineAnimation>& c) {
    c.Base<TTweenAnimation>()
        .Field("from", &BezierLineAnimation::from)
        .Field("cross", &BezierLineAnimation::cross)
        .Field("to", &BezierLineAnimation::to)
        .Method("GetPointAtTime", &BezierLineAnimation::GetPointAtTime);
}

Vector3 BezierLineAnimation::GetPointAtTime(Vector3 p0, Vector3 p1, Vector3 p2, float t) const {
    return Bezier(p0, p1, p2).GetPointAtTime(t);
}

void BezierLineAnimation::TweenPlayIntervarl(float value) {
    GetTransform().SetLocalPosition(GetPointAtTime(from, cross, to, value));
}

void FantasyLineAnimation::Describe(Class<FantasyLineAnimation>& c) {
    using Self = FantasyLineAnimation;
    c.Base<TTweenAnimation>()
        .Field("fantasyCurve", &Self::fantasyCurve)
        .Field("fantasyCurveRange", &Self::fantasyCurveRange)
        .Field("isLockAxes", &Self::isLockAxes)
        .Field("from", &Self::from)
        .Field("to", &Self::to)
        .Field("IsLineDirection", &Self::IsLineDirection);
}

void FantasyLineAnimation::TweenLoadFrame() {
    TTweenAnimation::TweenLoadFrame();
    const float angle = std::atan2(to.y - from.y, to.x - from.x);
    const float reach = glm::distance(from, to) * fantasyCurveRange;
    swing_ = Vector3(-std::sin(angle), std::cos(angle), 0) * reach;
}

void FantasyLineAnimation::TweenPlayIntervarl(float value) {
    Transform& transform = GetTransform();
    PinLockedAxes(isLockAxes, transform.LocalPosition(), from, to);
    transform.SetLocalPosition(LerpUnclamped(from, to, value) +
                               swing_ * fantasyCurve.Evaluate(value));
    if (IsLineDirection) transform.SetLocalEulerAngles({0, 0, Heading(value)});
}

float FantasyLineAnimation::Heading(float value) const {
    // While the game clock stands still the frame has no length to measure a slope over.
    const float ahead = Time::DeltaTime() > 0 ? Time::DeltaTime() : gap_;
    const float rise = fantasyCurve.Evaluate(value + ahead) - fantasyCurve.Evaluate(value);
    return std::atan(rise / ahead) / kDegreesToRadians - (mClock_ ? 0 : 180);
}

void ShakeAnimation::Describe(Class<ShakeAnimation>& c) {
    c.Base<TrunkAnimation>()
        .Field("shakeRange", &ShakeAnimation::shakeRange)
        .Field("shakeRate", &ShakeAnimation::shakeRate)
        .Field("lookX", &ShakeAnimation::lookX)
        .Field("lookY", &ShakeAnimation::lookY);
}

void ShakeAnimation::Play() {
    sinceJump_ = 0;
    isPlaying_ = true;
    cachePos_ = GetTransform().LocalPosition();
}

void ShakeAnimation::Stop() {
    isPlaying_ = false;
    if (cachePos_) GetTransform().SetLocalPosition(*std::exchange(cachePos_, std::nullopt));
}

void ShakeAnimation::OnUpdate(float) {
    if (!isPlaying_) return;
    sinceJump_ += Time::UnscaledDeltaTime();
    if (sinceJump_ < shakeRate) return;
    sinceJump_ = 0;
    const float angle = Random::Range(0, 2 * kPi);
    const Vector3 jump(lookX ? 0 : std::sin(angle), lookY ? 0 : std::cos(angle), 0);
    GetTransform().SetLocalPosition(*cachePos_ + jump * shakeRange);
}

}  // namespace tarvo

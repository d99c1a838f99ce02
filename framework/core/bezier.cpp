#include "framework/core/bezier.h"

#include <algorithm>

#include "engine/reflect/class.h"

namespace tarvo {
namespace {

template <class Path>
Vector3 DirectionAhead(const Path& path, float t) {
    constexpr float kStep = 0.0001f;
    return Normalized(path.GetPointAtTime(std::min(t + kStep, 1.0f)) - path.GetPointAtTime(t));
}

}  // namespace

void Bezier::Describe(Class<Bezier>& c) {
    c.Constructor<Vector3, Vector3>()
        .Constructor<Vector3, Vector3, Vector3>()
        .Field("p0", &Bezier::p0)
        .Field("p1", &Bezier::p1)
        .Field("p2", &Bezier::p2)
        .Field("length", &Bezier::length)
        .Field("powType", &Bezier::powType)
        .Method("GetPointAtTime", &Bezier::GetPointAtTime)
        .Method("GetDir", &Bezier::GetDir)
        .Method("CalLenth", &Bezier::CalLenth);
}

Vector3 Bezier::GetPointAtTime(float t) const {
    const float s = 1 - t;
    return IsStraight() ? s * p0 + t * p1 : s * s * p0 + 2 * t * s * p1 + t * t * p2;
}

Vector3 Bezier::GetDir(float t) const {
    return IsStraight() ? Normalized(p1 - p0) : DirectionAhead(*this, t);
}

float Bezier::CalLenth() {
    if (IsStraight()) return length = glm::distance(p0, p1);
    constexpr float kChords = 100;
    length = 0;
    for (float k = 0; k < kChords; ++k) {
        length += glm::distance(GetPointAtTime(k / kChords), GetPointAtTime((k + 1) / kChords));
    }
    return length;
}

void BezierGroup::Describe(Class<BezierGroup>& c) {
    c.Constructor<>()
        .Field("length", &BezierGroup::length)
        .Property(
            "beziers", [](BezierGroup& self) { return self.beziers_; },
            [](BezierGroup& self, std::vector<std::shared_ptr<Bezier>> segments) {
                std::erase(segments, nullptr);
                self.beziers_ = std::move(segments);
            })
        .Method("AddBezier", &BezierGroup::AddBezier)
        .Method("CalLenth", &BezierGroup::CalLenth)
        .Method("GetPointAtTime", &BezierGroup::GetPointAtTime)
        .Method("GetDir", &BezierGroup::GetDir);
}

void BezierGroup::AddBezier(Bezier& segment) {
    if (segment.IsStraight() && Approximately(segment.p0, segment.p1)) return;
    beziers_.push_back(segment.Share<Bezier>());
}

float BezierGroup::CalLenth() {
    length = 0;
    for (const auto& segment : beziers_) length += segment->CalLenth();
    return length;
}

Vector3 BezierGroup::GetPointAtTime(float t) const {
    if (beziers_.empty()) throw Error("the group has no segments");
    const float distance = length * t;
    float end = 0;
    for (const auto& segment : beziers_) {
        end += segment->length;
        if (segment->length != 0 && distance < end) {
            return segment->GetPointAtTime((distance - (end - segment->length)) / segment->length);
        }
    }
    return beziers_.back()->GetPointAtTime(1);
}

Vector3 BezierGroup::GetDir(float t) const { return DirectionAhead(*this, t); }

}  // namespace tarvo

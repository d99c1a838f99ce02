/*
 * Computes points, directions and lengths along single segments and along chains of them. A chain
 * turns a part of its whole length into a segment and a position within it, using the lengths that
 * CalLenth stored. CalLenth must therefore run before sampling, and again after a segment is added
 * or changed. Directions on curves and chains come from two nearby points.
 */
#include "framework/core/bezier.h"

#include <algorithm>

#include "engine/reflect/class.h"

namespace tarvo {
namespace {

template <class Path>
Vector3 DirectionAhead(const Path& path, float t) {
    constexpr float kStep = 0.0001f;
    // The direction is taken from t to a point slightly further on. The min keeps that point
    // inside the path; at t = 1 both points coincide, and their difference is zero.
    return Normalized(path.GetPointAtTime(std::min(t + kStep, 1.0f)) - path.GetPointAtTime(t));
}

}  // namespace

void Bezier::Describe(Class<Bezier>& c) {
    c.Summary("A straight or quadratic curve segment in space, which a BezierGroup chains.")
        .Constructor<Vector3, Vector3>(
            "a straight segment (from, to), or a quadratic one (from, control, to)")
        .Constructor<Vector3, Vector3, Vector3>()
        .Field("p0", &Bezier::p0, "the start point")
        .Field("p1", &Bezier::p1, "the end of a straight segment, or the control point of a curve")
        .Field("p2", &Bezier::p2, "the end of a quadratic segment; a straight one ignores it")
        .Field("length", &Bezier::length,
               "the length in units as CalLenth last measured it; 0 until then")
        .Field("powType", &Bezier::powType,
               "2 for a straight segment, 3 (or any value but 2) for a quadratic one")
        .Method("GetPointAtTime", &Bezier::GetPointAtTime,
                "the point at t, from 0 at the start to 1 at the end; t is not clamped")
        .Method("GetDir", &Bezier::GetDir,
                "the unit direction at t (0..1); a quadratic segment gives the zero vector at its "
                "end")
        .Method("CalLenth", &Bezier::CalLenth,
                "measures the length (a curve as 100 chords), keeps it in length and gives it "
                "back");
}

Vector3 Bezier::GetPointAtTime(float t) const {
    const float s = 1 - t;
    return IsStraight() ? s * p0 + t * p1 : s * s * p0 + 2 * t * s * p1 + t * t * p2;
}

Vector3 Bezier::GetDir(float t) const {
    // A straight segment needs no sampling, so it keeps its direction at t = 1 too.
    return IsStraight() ? Normalized(p1 - p0) : DirectionAhead(*this, t);
}

float Bezier::CalLenth() {
    if (IsStraight()) return length = glm::distance(p0, p1);
    constexpr float kChords = 100;
    length = 0;
    for (float k = 0; k < kChords; ++k) {
        // The last chord runs from 0.99 to exactly 1, so the sum reaches the end point. Chords cut
        // corners, so a bent curve measures slightly short.
        length += glm::distance(GetPointAtTime(k / kChords), GetPointAtTime((k + 1) / kChords));
    }
    return length;
}

void BezierGroup::Describe(Class<BezierGroup>& c) {
    c.Summary(
         "A chain of Bezier segments, sampled by the part of its whole length that has been "
         "travelled.")
        .Constructor<>("an empty chain")
        .Field("length", &BezierGroup::length,
               "the whole length in units as CalLenth last measured it; 0 until then")
        .Property(
            "beziers", [](BezierGroup& self) { return self.beziers_; },
            [](BezierGroup& self, std::vector<std::shared_ptr<Bezier>> segments) {
                // Sampling and measuring dereference each segment without a test, so nulls must
                // not get in.
                std::erase(segments, nullptr);
                self.beziers_ = std::move(segments);
            },
            "the segments in order, the same objects and not copies; nils are dropped when it "
            "is set")
        .Method("AddBezier", &BezierGroup::AddBezier,
                "appends a segment (the same object, not a copy); a straight one without length "
                "is ignored")
        .Method("CalLenth", &BezierGroup::CalLenth,
                "measures every segment and the whole, and gives the whole length back; sampling "
                "needs it first")
        .Method("GetPointAtTime", &BezierGroup::GetPointAtTime,
                "the point at a part t (0..1) of the whole length; 1 or more gives the last "
                "segment's end, and an empty chain raises an error")
        .Method("GetDir", &BezierGroup::GetDir,
                "the unit direction at a part t (0..1) of the whole length; the zero vector at the "
                "end, and an error for an empty chain");
}

void BezierGroup::AddBezier(Bezier& segment) {
    // Only straight segments are tested; a curve of no length is accepted and passed over when
    // sampling.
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
            // With lengths 3 and 5 and t = 0.5, the distance is 4: the first segment ends at 3, so
            // the second is sampled at (4 - 3) / 5 = 0.2. The test for zero length prevents a
            // division by zero. On a curve this share serves directly as its t, so equal steps
            // need not cover equal distances.
            return segment->GetPointAtTime((distance - (end - segment->length)) / segment->length);
        }
    }
    // Reached when t is 1 or more, and also before CalLenth, when the lengths are still 0.
    return beziers_.back()->GetPointAtTime(1);
}

// Samples the whole chain, so the end gives zero even when the last segment is straight.
Vector3 BezierGroup::GetDir(float t) const { return DirectionAhead(*this, t); }

}  // namespace tarvo

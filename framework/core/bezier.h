// Straight and quadratic segments, and a chain of them that is sampled by distance.
#pragma once

#include <memory>

#include "framework/core/prelude.h"

namespace tarvo {

class Bezier final : public Object {
public:
    static constexpr int kStraight = 2;
    static constexpr int kQuadratic = 3;

    static void Describe(Class<Bezier>& c);

    Bezier(Vector3 from, Vector3 to) : p0(from), p1(to), powType(kStraight) {}
    Bezier(Vector3 from, Vector3 control, Vector3 to)
        : p0(from), p1(control), p2(to), powType(kQuadratic) {}

    // t is not clamped.
    Vector3 GetPointAtTime(float t) const;
    // A unit vector, or zero where there is no way ahead, as at the end of a curve.
    Vector3 GetDir(float t) const;
    // Brings `length` up to date.
    float CalLenth();

    bool IsStraight() const { return powType == kStraight; }

    Vector3 p0;
    Vector3 p1;
    Vector3 p2;
    float length = 0;
    int powType;
};

class BezierGroup final : public Object {
public:
    static void Describe(Class<BezierGroup>& c);

    // A straight segment without length is ignored.
    void AddBezier(Bezier& segment);
    float CalLenth();

    // t is the part of the whole length. An Error without segments.
    Vector3 GetPointAtTime(float t) const;
    Vector3 GetDir(float t) const;

    float length = 0;

private:
    std::vector<std::shared_ptr<Bezier>> beziers_;
};

}  // namespace tarvo

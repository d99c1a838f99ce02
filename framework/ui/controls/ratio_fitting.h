// Components that fit one element to its parent, to the screen's shape or to its own picture. A
// ratio is (width, height); one with a zero in it leaves the side that would follow from it alone.
#pragma once

#include "framework/core/prelude.h"

namespace tarvo {

// Which side follows the parent. `Match`, both, is for RatioAdjustScale.
enum class AdjustType { Width, Height, Match };
void Describe(Enum<AdjustType>& e);

// Takes one side from its parent and the other from a ratio.
class RatioAdjust final : public Component {
public:
    static void Describe(Class<RatioAdjust>& c);

    void OnCreate() override { Fit(); }
    void OnParentChanged() override { Fit(); }

    Vector2 supposeRatio{1, 1};
    AdjustType adjustType = AdjustType::Height;

private:
    void Fit();
};

// The same by scaling, over both insets.
class RatioAdjustScale final : public Component {
public:
    static void Describe(Class<RatioAdjustScale>& c);

    void OnCreate() override { Fit(); }
    void OnEnable() override { Fit(); }
    void OnParentChanged() override { Fit(); }

    Vector2 supposeRatio{1, 1};
    AdjustType adjustType = AdjustType::Height;
    // Added to the parent's size.
    Vector2 offset;

private:
    void Fit();
};

// These two interpolate between two screen shapes, each given as (width, height, value there).
class RatioAdjustHeight final : public Component {
public:
    static void Describe(Class<RatioAdjustHeight>& c);

    void OnCreate() override;

    Vector3 min{9, 16, 100};
    Vector3 max{10, 22, 150};
    // Added on a notched screen.
    float fitNotch = 0;
};

class RatioAdjustScaleSelf final : public Component {
public:
    static void Describe(Class<RatioAdjustScaleSelf>& c);

    void OnCreate() override;

    Vector3 ratioMin{9, 16, 1};
    Vector3 ratioMax{1, 2.2f, 1};
};

enum class MatchSolution { None, Width, Height, Both };
void Describe(Enum<MatchSolution>& e);

// Stretches across its parent one way, and keeps the proportions of its picture the other.
class RatioFix final : public Component {
public:
    static void Describe(Class<RatioFix>& c);

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

    MatchSolution solution = MatchSolution::Height;
    // With a zero in it, it is taken from the element's image when the element is created.
    Vector2 aspectRatio;
    // Fits once, when it is created, instead of whenever it is enabled.
    bool calculateInAwake = false;
    bool alwaysUpdate = false;
    // Is scaled by as much as the element is larger than `aspectRatio`.
    Ref<Transform> scaleFollowObj;

private:
    void Fit();
};

}  // namespace tarvo

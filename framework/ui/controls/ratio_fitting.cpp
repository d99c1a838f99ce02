/*
 * Fits elements to their parent or to the shape of the screen. RatioAdjust and RatioAdjustScale
 * share Following, which yields a target size; the first applies it as a size delta, the second as
 * a scale, and both extend it over the notch using the insets of NotchAdjust. RatioAdjustHeight
 * and RatioAdjustScaleSelf ignore the parent and interpolate one number from the screen's shape.
 * RatioFix sets anchors as well as sizes, and may take its proportions from the element's picture
 * before it fits.
 */
#include "framework/ui/controls/ratio_fitting.h"

#include <algorithm>

#include "engine/reflect/class.h"
#include "engine/scene/app.h"
#include "framework/ui/controls/notch_adjust.h"
#include "framework/ui/graphics/t_image.h"

namespace tarvo {
namespace {

// These index the components of a Vector2 and name the axis for SetSizeOnAxis, so 1 - side is
// always the other side.
constexpr int kWidth = 0;
constexpr int kHeight = 1;

// The first pair spans the parent's width at mid height, the second its height at mid width.
constexpr Vector2 widthMin{0, 0.5f};
constexpr Vector2 widthMax{1, 0.5f};
constexpr Vector2 heightMin{0.5f, 0};
constexpr Vector2 heightMax{0.5f, 1};

// Guards the divisions by a ratio or a size. A single zero is enough to make the proportions count
// as unknown.
bool HasZero(Vector2 v) { return v.x == 0 || v.y == 0; }

const Transform* ParentRect(const Transform& rect) {
    // Gives null for a missing parent as well as for one without a UI rectangle, so callers need a
    // single test.
    return rect.Parent() && rect.Parent()->IsRect() ? rect.Parent() : nullptr;
}

// One side of `around`, and the other from the ratio, or else as it is in `own`.
Vector2 Following(int side, Vector2 around, Vector2 ratio, Vector2 own) {
    const int other = 1 - side;
    own[side] = around[side];
    // With Width, an `around` of 800 by 500 and a ratio of (4, 3), the height becomes 800 * 3 / 4
    // = 600, which may exceed the parent. With a ratio of (0, 3) the height stays as in `own`.
    if (!HasZero(ratio)) own[other] = around[side] * ratio[other] / ratio[side];
    return own;
}

Vector2 Following(AdjustType type, Vector2 around, Vector2 ratio, Vector2 own) {
    // Match takes both sides from the parent, so the ratio plays no part.
    if (type == AdjustType::Match) return around;
    return Following(type == AdjustType::Width ? kWidth : kHeight, around, ratio, own);
}

float ValueForThisScreen(Vector3 lower, Vector3 upper) {
    const float shape = Screen::Size().y / Screen::Size().x;
    const float from = lower.y / lower.x;
    const float to = upper.y / upper.x;
    // Shapes of 750 by 1350 and 750 by 1500 have ratios 1.8 and 2. A screen of 1080 by 2052 has
    // 1.9, halfway, so z values of 100 and 200 give 150. The clamp keeps other screens at the
    // nearer end and needs `lower` to hold the squatter shape.
    return Lerp(lower.z, upper.z, InverseLerp(from, to, Clamp(shape, from, to)));
}

std::optional<Vector2> PictureSize(const Graphic& graphic) {
    if (const auto* image = dynamic_cast<const TImage*>(&graphic); image && image->GetSprite()) {
        // Takes the size of the sprite's own rectangle, not that of a texture behind it. A graphic
        // of another kind, or one without a picture, falls through to nullopt.
        return image->GetSprite()->rect.Size();
    }
    if (const auto* raw = dynamic_cast<const TRawImage*>(&graphic); raw && raw->GetTexture()) {
        return Vector2(raw->GetTexture()->Width(), raw->GetTexture()->Height());
    }
    return std::nullopt;
}

// Anchors the rectangle, and gives it exactly that size.
void Stretch(Transform& rect, Vector2 anchorMin, Vector2 anchorMax, Vector2 size) {
    // The anchors are set first, so that both sizes are applied against the final anchors.
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    for (const int side : {kWidth, kHeight}) rect.SetSizeOnAxis(side, size[side]);
}

// Fills the parent along one side; the other side follows only from proportions that are known.
void FitSide(Transform& rect, int side, Vector2 anchorMin, Vector2 anchorMax, Vector2 around,
             Vector2 ratio) {
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetSizeOnAxis(side, around[side]);
    const int other = 1 - side;
    // Along the height, a parent 600 high and a ratio of (4, 3) give a width of 600 * 4 / 3 = 800.
    // If the ratio has a zero, this side is not set at all.
    if (!HasZero(ratio)) rect.SetSizeOnAxis(other, around[side] * ratio[other] / ratio[side]);
}

}  // namespace

void Describe(Enum<AdjustType>& e) {
    e.Summary(
         "Which side of an element follows its parent, the other following from a ratio; Match, "
         "both sides, is for RatioAdjustScale.")
        .Values({"Width", "Height", "Match"});
}
void Describe(Enum<MatchSolution>& e) {
    e.Summary(
         "How a RatioFix fits its element into its parent: by width, by height, by both, or "
         "not at all (None centres it at its own size).")
        .Values({"None", "Width", "Height", "Both"});
}

void RatioAdjust::Describe(Class<RatioAdjust>& c) {
    c.Base<Component>()
        .Summary(
            "Sizes its element at creation and when its parent changes: one side as the "
            "parent's, with the top inset added to the height on a notched screen, and the other "
            "from a ratio.")
        .Field("supposeRatio", &RatioAdjust::supposeRatio,
               "the (width, height) ratio to keep; a zero in it leaves the other side alone")
        .Field("adjustType", &RatioAdjust::adjustType, "which side follows the parent");
}

void RatioAdjust::Fit() {
    Transform& rect = GetTransform();
    if (!ParentRect(rect)) return;
    // CalcAdjust can be above zero on a tall screen that does not count as notched, so the inset
    // is taken only when isNotch is set.
    const float inset = NotchAdjust::isNotch ? NotchAdjust::CalcAdjust() : 0;
    const Vector2 around = rect.Parent()->GetRect().Size() + Vector2(0, inset);
    rect.SetSizeDelta(Following(adjustType, around, supposeRatio, rect.SizeDelta()));
    // Half the inset makes up for the added height: for a centred element an inset of 60 adds 30
    // at each end, and moving up by 30 puts all of it at the top. The position is assigned, so
    // repeated fits do not drift.
    if (NotchAdjust::isNotch) rect.SetAnchoredPosition({0, inset * 0.5f});
}

void RatioAdjustScale::Describe(Class<RatioAdjustScale>& c) {
    c.Base<Component>()
        .Summary(
            "Scales its element to its parent's size, over both insets on a notched screen, at "
            "creation, at enable and when its parent changes; the z scale is the smaller of x "
            "and y.")
        .Field("supposeRatio", &RatioAdjustScale::supposeRatio,
               "the (width, height) ratio to keep; a zero in it leaves the other side alone")
        .Field("adjustType", &RatioAdjustScale::adjustType,
               "which side follows the parent; Match fills both")
        .Field("offset", &RatioAdjustScale::offset,
               "added to the parent's width and height, in units");
}

void RatioAdjustScale::Fit() {
    Transform& rect = GetTransform();
    const Vector2 own = rect.GetRect().Size();
    // The element's own size is the divisor of the scale below, so a zero side leaves the element
    // untouched.
    if (!ParentRect(rect) || HasZero(own)) return;
    const float top = NotchAdjust::CalcAdjust();
    const float bottom = NotchAdjust::CalcAdjustBottom();
    Vector2 around = rect.Parent()->GetRect().Size() + offset;
    if (NotchAdjust::isNotch) around.y += top + bottom;

    // An element of 100 by 50 in a parent of 400 by 300 gets (4, 6) with Match, and z = 4. With
    // Width and a ratio of (2, 1) the target is 400 by 200, so the scale is 4 both ways.
    const Vector2 scale = Following(adjustType, around, supposeRatio, own) / own;
    rect.SetLocalScale({scale, std::min(scale.x, scale.y)});
    // With insets of 62 and 30 the height grows by 92, 46 at each end of a centred element. Moving
    // up by 16 makes that 62 above and 30 below.
    if (NotchAdjust::isNotch) rect.SetAnchoredPosition({0, (top - bottom) * 0.5f});
}

void RatioAdjustHeight::Describe(Class<RatioAdjustHeight>& c) {
    c.Base<Component>()
        .Summary(
            "Gives its element, once at creation, a height between two for two screen shapes, "
            "as the screen's shape lies between them.")
        .Field("min", &RatioAdjustHeight::min,
               "the squatter screen shape as (width, height), such as (750, 1334), and in z the "
               "height in units on screens of that shape or squatter")
        .Field(
            "max", &RatioAdjustHeight::max,
            "the taller screen shape as (width, height), and in z the height in units on screens "
            "that tall or taller; between the two the height follows the ratio of height to "
            "width in a straight line, and the two shapes must differ")
        .Field("fitNotch", &RatioAdjustHeight::fitNotch,
               "added to the height on a notched screen, in units");
}

void RatioAdjustHeight::OnCreate() {
    // fitNotch is added after the interpolation, so it is not limited by the two heights.
    const float height = ValueForThisScreen(min, max) + (NotchAdjust::isNotch ? fitNotch : 0);
    GetTransform().SetSizeDelta({GetTransform().SizeDelta().x, height});
}

void RatioAdjustScaleSelf::Describe(Class<RatioAdjustScaleSelf>& c) {
    c.Base<Component>()
        .Summary(
            "Gives its element, once at creation, a uniform scale between two for two screen "
            "shapes, as the screen's shape lies between them.")
        .Field("ratioMin", &RatioAdjustScaleSelf::ratioMin,
               "the squatter screen shape as (width, height), such as (750, 1334), and in z the "
               "scale on screens of that shape or squatter")
        .Field(
            "ratioMax", &RatioAdjustScaleSelf::ratioMax,
            "the taller screen shape as (width, height), and in z the scale on screens that tall "
            "or taller; between the two the scale follows the ratio of height to width in a "
            "straight line, and the two shapes must differ");
}

void RatioAdjustScaleSelf::OnCreate() {
    // The one interpolated value goes to x, y and z alike, with no extra for the notch.
    GetTransform().SetLocalScale(Vector3(ValueForThisScreen(ratioMin, ratioMax)));
}

void RatioFix::Describe(Class<RatioFix>& c) {
    c.Base<Component>()
        .Summary(
            "Stretches its element across its parent one way and keeps the proportions of its "
            "content the other; it fits at every enable, unless told otherwise.")
        .Field("solution", &RatioFix::solution, "which way the element fills its parent")
        .Field("aspectRatio", &RatioFix::aspectRatio,
               "the content's (width, height); with a zero in it, it is taken at creation from "
               "the element's TImage sprite or TRawImage texture")
        .Field("calculateInAwake", &RatioFix::calculateInAwake,
               "fits once at creation, and not at enable; no fit at creation if the ratio came "
               "from the picture")
        .Field("alwaysUpdate", &RatioFix::alwaysUpdate, "fits again every frame")
        .Field("scaleFollowObj", &RatioFix::scaleFollowObj,
               "an element scaled by as much as the fitted one is larger than aspectRatio, or "
               "nil");
}

void RatioFix::OnCreate() {
    const Graphic* const graphic = GetSceneObject().GetComponent<Graphic>();
    // A ratio that is already complete is kept, whatever the picture's size. If no picture is
    // found, value_or leaves the ratio as it was, and this branch still makes no fit.
    if (graphic && HasZero(aspectRatio)) {
        aspectRatio = PictureSize(*graphic).value_or(aspectRatio);
    } else if (calculateInAwake) {
        Fit();
    }
}

void RatioFix::OnEnable() {
    // The counterpart of the fit in OnCreate: with calculateInAwake set, enabling again does not
    // refit, and only alwaysUpdate follows later changes of the parent.
    if (!calculateInAwake) Fit();
}

void RatioFix::OnUpdate() {
    if (alwaysUpdate) Fit();
}

void RatioFix::Fit() {
    Transform& rect = GetTransform();
    if (!ParentRect(rect)) {
        return Log::Warning(Name() +
                            " has no parent with a UI rectangle; its view was not updated");
    }
    const Vector2 around = rect.Parent()->GetRect().Size();
    // Read before the switch, because None changes the anchors and must then restore the size that
    // the element had.
    const Vector2 own = rect.GetRect().Size();
    switch (solution) {
        case MatchSolution::Width:
            FitSide(rect, kWidth, widthMin, widthMax, around, aspectRatio);
            break;
        case MatchSolution::Height:
            FitSide(rect, kHeight, heightMin, heightMax, around, aspectRatio);
            break;
        // Both takes the parent's size on each axis and ignores aspectRatio, so the content may be
        // distorted.
        case MatchSolution::Both: Stretch(rect, {0, 0}, {1, 1}, around); break;
        case MatchSolution::None:
            Stretch(rect, {0.5f, 0.5f}, {0.5f, 0.5f}, own);
            // Only None resets the position; the other cases leave it as it is.
            rect.SetAnchoredPosition({0, 0});
    }
    if (scaleFollowObj && !HasZero(aspectRatio)) {
        // The rectangle is read again after the fit. With an aspectRatio of (400, 300) and a
        // fitted size of 800 by 600 the scale is (2, 2, 1), whereas (4, 3) would give 200, so
        // aspectRatio must hold the content's real size here, not just its proportions.
        scaleFollowObj->SetLocalScale({rect.GetRect().Size() / aspectRatio, 1});
    }
}

}  // namespace tarvo

/*
 * Runs a map as a state machine on curInputStatus: pointer events and script calls set the status,
 * and OnUpdate advances whichever motion it names by one step a frame. Changing the status is
 * therefore all it takes to interrupt a motion. Positions end in SafeSetMapPos, which clamps them
 * and reports the change, and scales go through ScaleWithPosition, which then corrects the
 * position. Init must have found a canvas before any of this works.
 */
#include "framework/scene/map_input_manager.h"

#include "engine/input/input.h"
#include "engine/reflect/class.h"
#include "engine/scene/app.h"
#include "engine/ui/screen_space.h"

namespace tarvo {
namespace {

// Compared with squared lengths, so it stands for a length of 0.00001.
constexpr float kNegligibleSquared = 1e-10f;
constexpr float kBackFromClickSeconds = 0.2f;

Vector2 ScreenCenter() { return Screen::Size() / 2.0f; }

}  // namespace

void Describe(Enum<InputStatus>& e) {
    using enum InputStatus;
    e.Summary(
         "What a map is doing: nothing, pressed, dragged, gliding, pinched, springing back "
         "into its bounds, or moving or zooming as a script asked.")
        .Value("None", None)
        .Value("Down", Down)
        .Value("Move", Move)
        .Value("Tween", Tween)
        .Value("Scale", Scale)
        .Value("Back", Back)
        .Value("Goto", Goto)
        .Value("Focus", Focus)
        .Value("GotoClick", GotoClick);
}

void MapInputManager::Describe(Class<MapInputManager>& c) {
    using Self = MapInputManager;
    c.Base<Component>()
        .Summary(
            "Makes a large UI rectangle a map that pans, glides and pinches inside its bounds; "
            "a map point is in the map's own unscaled space, its position is its anchored "
            "position.")
        .Callback("onMapChange", &Self::onMapChange,
                  "runs after every change of the map's position")
        .Field("canvas", &Self::canvas, "the canvas above the map; Init finds it when unset")
        .Field("padding", &Self::padding,
               "how far the map must reach past the canvas's edges when it comes to rest")
        .Field("offset", &Self::offset, "insets of the bounds at the top (x) and the bottom (y)")
        .Field("scaleRange", &Self::scaleRange,
               "the scale that the map eases back into: (least, most)")
        .Field("scaleRangeForTween", &Self::scaleRangeForTween,
               "the hard limits of any scale (x, y), and the rate a second of the ease back (z)")
        .Field("dragThreshold", &Self::dragThreshold,
               "the most a press may travel, in canvas units, and still be a click")
        .Callback("onClickEvent", &Self::onClickEvent, "runs at a click, given the map point")
        .Callback("onHold", &Self::onHold, "runs at a press, given the map point")
        .Callback("onHoldCancel", &Self::onHoldCancel, "kept for scripts; never called")
        .Callback("onBeginDrag", &Self::onBeginDrag, "runs when a drag begins")
        .Callback("onEndDrag", &Self::onEndDrag, "runs when a drag ends")
        .Callback("lateCallback", &Self::lateCallback, "runs every frame after all updates")
        .Field("lockX", &Self::lockX, "whether a drag leaves the map's x alone")
        .Field("lockY", &Self::lockY, "whether a drag leaves the map's y alone")
        .Field("lockScale", &Self::lockScale, "whether every change of scale is ignored")
        .Field("touchEnable", &Self::touchEnable, "whether two fingers pinch the map's scale")
        .Field("currentScale", &Self::currentScale, "the map's scale, the same on all axes")
        .Field("moveCurve", &Self::moveCurve, "the ease of a zoom to a point, from time 0 to 1")
        .Field("topB", &Self::topB, "the map's top edge, in map units: y counts")
        .Field("bottomB", &Self::bottomB, "the map's bottom edge, in map units: y counts")
        .Field("leftB", &Self::leftB, "the map's left edge, in map units: x counts")
        .Field("rightB", &Self::rightB, "the map's right edge, in map units: x counts")
        .Method("Init", &Self::Init,
                "finds the canvas and measures the screen; runs by itself when the map is made")
        .Method("SafeSetMapPos", &Self::SafeSetMapPos,
                "moves the map to a position, clamped so that no edge comes inside the canvas; "
                "gives the position it took")
        .Method("SetDragable", &Self::SetDragable, "lets drags move the map, or not")
        .Method("SetGotoFinish", &Self::SetGotoFinish,
                "sets the function that runs when a zoom to a point ends")
        .Method("MoveTo", &Self::MoveTo, "brings a map point to the middle of the screen at once")
        .Method("FocusTo", &Self::FocusTo,
                "moves the map so that a screen point ends in the middle of the canvas, over a "
                "time in seconds (0: at once), and pins it there until something else moves it")
        .Method("GotoClick", &Self::GotoClick,
                "zooms to a map point at a scale in 1 / factor seconds along moveCurve, then calls "
                "the SetGotoFinish function; a factor of 0 or less jumps there without it")
        .Method("BackFromClick", &Self::BackFromClick, "zooms back out to a scale in 0.2 s")
        .Method("Goto", &Self::Goto,
                "glides a map point to the middle of the screen, the faster the greater the "
                "factor; 0 or less moves at once")
        .Method("OnPointerDown", &Self::OnPointerDown,
                "acts as if a pointer went down on the map, given the pointer's event")
        .Method("OnPointerUp", &Self::OnPointerUp,
                "acts as if the pointer came up, given the pointer's event")
        .Method("OnPointerExit", &Self::OnPointerExit,
                "acts as if the pointer left the map, given the pointer's event")
        .Method("OnBeginDrag", &Self::OnBeginDrag,
                "acts as if a drag began, given the pointer's event")
        .Method("OnDrag", &Self::OnDrag,
                "acts as if the pointer dragged, given the pointer's event")
        .Method("OnEndDrag", &Self::OnEndDrag,
                "acts as if a drag ended, given the pointer's event");
}

void MapInputManager::Init() {
    if (!canvas) canvas = GetSceneObject().GetComponentInParent<Canvas>(true);
    if (!canvas) return;
    rt = &GetTransform();
    canvasRt = &canvas->GetTransform();
    // The screen's diagonal in pixels, about 2203 for 1920 by 1080, by which TouchInput divides
    // finger travel. It is measured only here, so a new resolution counts after another Init.
    screenSize = glm::length(Screen::Size());
}

// Geometry

void MapInputManager::RequireCanvas() const {
    if (!canvas || !canvasRt) throw Error("MapInputManager has no canvas: call Init under one");
}

Vector2 MapInputManager::CanvasSize() const {
    RequireCanvas();
    return canvasRt->GetRect().Size();
}

// The range of positions at which the scaled content still covers the canvas. With a canvas 1000
// wide, edges at -200 and 200 and a scale of 5, x may run from 500 - 1000 = -500 to 500. A margin
// of 1 narrows that to -499 and 499, while `offset` widens the y range, so the top or bottom edge
// may come that far inside.
MapInputManager::Limits MapInputManager::LimitsWith(Vector2 margin) const {
    const Vector2 half = CanvasSize() / 2.0f;
    const Vector2 scale(rt->LocalScale());
    return {half - Vector2(rightB.x, topB.y) * scale - Vector2(0, offset.x) + margin,
            -half - Vector2(leftB.x, bottomB.y) * scale + Vector2(0, offset.y) - margin};
}

Vector2 MapInputManager::GetSafeMapPaddingPos(Vector2 pos, Vector2 margin) const {
    const auto [min, max] = LimitsWith(margin);
    return {Clamp(pos.x, min.x, max.x), Clamp(pos.y, min.y, max.y)};
}

// Tells for each axis whether the position is at or past the padded limits, which lie inside the
// hard ones by `padding`.
glm::bvec2 MapInputManager::IsOverlapEdge(Vector2 pos) const {
    const auto [min, max] = LimitsWith(padding);
    return {pos.x <= min.x || pos.x >= max.x, pos.y <= min.y || pos.y >= max.y};
}

// A point that cannot be converted counts as (0, 0), here and in ScreenPosToMapPos.
Vector2 MapInputManager::ScreenPosToCanvasPos(Vector2 point) const {
    RequireCanvas();
    return ScreenPointToLocal(*canvasRt, point, canvas->GetCamera()).value_or(Vector2(0));
}

Vector2 MapInputManager::ScreenPosToMapPos(Vector2 point) const {
    RequireCanvas();
    return ScreenPointToLocal(*rt, point, canvas->GetCamera()).value_or(Vector2(0));
}

// Shifts the present position by the scaled gap between the map point now in the middle and the
// wanted one. At position 0 and scale 2, with 30 in the middle and 50 wanted, it gives 2 * (30 -
// 50) = -40. The result is not clamped yet.
Vector2 MapInputManager::PositionThatCenters(Vector2 mapPoint) const {
    const Vector2 centered = ScreenPosToMapPos(ScreenCenter());
    return rt->AnchoredPosition() + currentScale * (centered - mapPoint);
}

Vector2 MapInputManager::SafeSetMapPos(Vector2 pos) {
    // No margin here: a moving map may enter the padding, and only SpringBackFrom measures against
    // it.
    const Vector2 allowed = GetSafeMapPaddingPos(pos, Vector2(0));
    rt->SetAnchoredPosition(allowed);
    onMapChange();
    return allowed;
}

// Scales about a screen point, so that the map point under it stays put unless the bounds
// interfere. From scale 1 to 1.5 about map point 100, the position moves by -50, and -50 + 150 is
// 100 again.
void MapInputManager::ScaleWithPosition(Vector2 screenPoint, float scale) {
    if (lockScale) return;
    // Has to be read before the new scale is set, which would change the answer.
    const Vector2 fixedPoint = ScreenPosToMapPos(screenPoint);
    // Taken from the transform and not from currentScale, which StepScaleSpring has already
    // overwritten when it calls.
    const float oldScale = rt->LocalScale().x;
    lastScaleCenterPos = screenPoint;
    currentScale = Clamp(scale, scaleRangeForTween.x, scaleRangeForTween.y);
    rt->SetLocalScale(Vector3(currentScale));
    SafeSetMapPos(rt->AnchoredPosition() - fixedPoint * (currentScale - oldScale));
}

// Moves that scripts ask for

void MapInputManager::Goto(Vector2 pos, float factor) {
    gotoEndRtPos = PositionThatCenters(pos);
    gotoStartRtPos = rt->AnchoredPosition();
    // Written as a negation so that a NaN factor also moves at once.
    if (!(factor > 0)) {
        curInputStatus = InputStatus::None;
        SafeSetMapPos(gotoEndRtPos);
        return;
    }
    const float distance = glm::distance(gotoStartRtPos, gotoEndRtPos);
    gotoLerp = 0;
    // The duration in seconds. No distance gives 1 / factor; 5000 units with a factor of 2 give 1
    // / (1.479 * 2), about 0.34. The sine grows up to a distance of some 15700, so up to there
    // farther goals take less time.
    gotoLerpTotal = 1 / ((std::sin(distance / 10000) + 1) * factor);
    curInputStatus = InputStatus::Goto;
}

void MapInputManager::FocusTo(Vector2 screenpos, float tweenTime) {
    const Vector2 mapPoint = ScreenPosToMapPos(screenpos);
    curInputStatus = InputStatus::None;
    if (tweenTime <= 0) {
        SafeSetMapPos(CanvasSize() / 2.0f - mapPoint);
        return;
    }
    gotoStartRtPos = rt->AnchoredPosition();
    // Holds a map point in this mode, whereas Goto stores a position in the same field. StepFocus
    // turns it into a position each frame, with the canvas size of that moment.
    gotoEndRtPos = mapPoint;
    focusStartTm = Time::Now();
    tweenTm = tweenTime;
    curInputStatus = InputStatus::Focus;
}

void MapInputManager::GotoClick(Vector3 pos, float tarScale, int factor) {
    // Also for a jump: a zoom that is still under way must not carry the map off to its old goal.
    AimZoom(-pos * tarScale, tarScale);
    // A map point is drawn at position + scale * point, so the goal aimed at above puts it at the
    // origin: point 30 at scale 2 needs position -60. A factor of 4 takes 0.25 s.
    if (factor > 0) return BeginZoom(1.0f / factor);
    ScaleWithPosition(ScreenCenter(), tarScale);
    // Replaces the position that the scaling has just left, so it must come second.
    SafeSetMapPos(Vector2(gotoEndPos));
}

void MapInputManager::BackFromClick(float tarScale) {
    // Keeps the map point that is at the origin there: -60 at scale 2 becomes -30 at scale 1, and
    // both mean point 30.
    AimZoom(GetTransform().LocalPosition() / currentScale * tarScale, tarScale);
    BeginZoom(kBackFromClickSeconds);
}

// Records both ends of a zoom without starting it. These are local positions, unlike the anchored
// ones that Goto stores.
void MapInputManager::AimZoom(Vector3 endPos, float endScale) {
    gotoStartPos = GetTransform().LocalPosition();
    gotoEndPos = endPos;
    gotoStartScale = currentScale;
    gotoEndScale = endScale;
}

// `seconds` must be above 0, since StepZoom divides by it.
void MapInputManager::BeginZoom(float seconds) {
    gotoLerp = 0;
    gotoLerpTotal = seconds;
    curInputStatus = InputStatus::GotoClick;
}

// The pointer

void MapInputManager::Grab(InputStatus status, Vector2 screenPoint) {
    // Kept in canvas space, which stays still while the map moves under the pointer. OnDrag adds
    // the pointer's travel since this point to startRtPos.
    startMousePos = prevMousePos = ScreenPosToCanvasPos(screenPoint);
    startRtPos = rt->AnchoredPosition();
    curInputStatus = status;
}

void MapInputManager::OnPointerDown(PointerEvent& event) {
    if (curInputStatus == InputStatus::Scale) return;
    // A press in the middle of a drag closes that drag here, because the status becomes Down and
    // OnEndDrag will then return without calling onEndDrag.
    if (curInputStatus == InputStatus::Move) onEndDrag();
    Grab(InputStatus::Down, event.position);
    onHold(ScreenPosToMapPos(event.position));
}

void MapInputManager::OnPointerUp(PointerEvent& event) {
    if (curInputStatus != InputStatus::Down) return;
    // Travel of exactly dragThreshold still counts as a click.
    if (glm::distance(ScreenPosToCanvasPos(event.position), startMousePos) > dragThreshold) return;
    // Set before the callback, so that a click handler may start a move of its own without having
    // it cancelled.
    curInputStatus = InputStatus::None;
    moveSpeed = Vector2(0);
    onClickEvent(ScreenPosToMapPos(event.position));
}

void MapInputManager::OnPointerExit(PointerEvent&) {
    if (curInputStatus == InputStatus::Down) curInputStatus = InputStatus::None;
}

void MapInputManager::OnBeginDrag(PointerEvent& event) {
    if (curInputStatus == InputStatus::Scale) return;
    onBeginDrag();
    // Grabs afresh after the callback, so the map follows from where the drag was recognised and
    // does not jump by the distance already travelled since the press.
    Grab(InputStatus::Move, event.position);
}

void MapInputManager::OnDrag(PointerEvent& event) {
    if (curInputStatus != InputStatus::Move) return;
    const Vector2 point = ScreenPosToCanvasPos(event.position);
    // A stopped clock says nothing about the speed.
    if (Time::DeltaTime() > 0) {
        // A running average that goes 30% of the way towards 80% of the pointer's speed. From
        // rest, 10 units in 0.02 s are 500 a second, so the aim is 400 and the speed becomes 120,
        // then 204 if the pointer keeps its pace.
        moveSpeed += ((point - prevMousePos) / Time::DeltaTime() * 0.8f - moveSpeed) * 0.3f;
    }
    prevMousePos = point;
    // A locked axis holds where the map is, which need not be where the drag began.
    const glm::bvec2 isFree(!lockX, !lockY);
    // Clears the speed of a locked axis too, or the map would glide along it after release.
    moveSpeed *= Vector2(isFree);
    SafeSetMapPos(glm::mix(rt->AnchoredPosition(), startRtPos + (point - startMousePos), isFree));
}

void MapInputManager::OnEndDrag(PointerEvent&) {
    if (curInputStatus != InputStatus::Move) return;
    onEndDrag();
    overPadding = Vector2(0);
    const Vector2 pos = GetTransform().AnchoredPosition();
    // An axis that is already at its edge loses its speed, while the other may go on gliding.
    moveSpeed = glm::mix(moveSpeed, Vector2(0), IsOverlapEdge(pos));
    moveSpeedV = glm::length(moveSpeed);
    moveDir = Normalized(moveSpeed);
    // Without speed there is no glide to end in a spring back, so it starts here.
    if (SquaredLength(moveDir) < kNegligibleSquared) return SpringBackFrom(pos);
    curInputStatus = InputStatus::Tween;
}

// Stores how far `pos` lies past the padded limits, with its sign; StepBack takes that amount off
// the map's position. With a padded limit of 499, a position of 500 leaves 1 to undo, and one
// inside the limits leaves 0.
void MapInputManager::SpringBackFrom(Vector2 pos) {
    overPadding = pos - GetSafeMapPaddingPos(pos, padding);
    paddingBackTime = Time::Now();
    curInputStatus = InputStatus::Back;
}

// Each frame

void MapInputManager::OnUpdate() {
    if (!canvas || !canvasRt) return;
    // Comes first because two fingers can replace any status, and the switch must act on the new
    // one.
    TouchInput();
    switch (curInputStatus) {
        // Skips the scale spring, so a pinch can hold the scale outside scaleRange, as far as the
        // hard limits allow.
        case InputStatus::Scale: return;
        // Leaves out the spring as well, which would pull against the zoom's own scale.
        case InputStatus::GotoClick: return StepZoom();
        case InputStatus::Tween:
            // The spring waits until the glide has ended.
            if (!StepInertia()) return;
            break;
        case InputStatus::Back: StepBack(); break;
        case InputStatus::Goto: StepGoto(); break;
        case InputStatus::Focus: StepFocus(); break;
        default: break;
    }
    StepScaleSpring();
}

void MapInputManager::TouchInput() {
    const std::span<const Touch> touches = Input::Touches();
    if (!touchEnable || touches.size() < 2) {
        if (curInputStatus == InputStatus::Scale) curInputStatus = InputStatus::None;
    }
    if (!touchEnable || touches.size() != 2) {
        // Forgets the pinch. A third finger does so too but leaves the status at Scale, so nothing
        // else moves the map meanwhile.
        touchStartDistance = -1;
        return;
    }
    const Touch& a = touches[0];
    const Touch& b = touches[1];
    const auto either = [&](TouchPhase phase) { return a.phase == phase || b.phase == phase; };
    const float distance = glm::distance(a.position, b.position);

    curInputStatus = InputStatus::Scale;
    // Two fingers that are left of three begin a pinch of their own.
    if (either(TouchPhase::Began) || touchStartDistance < 0) {
        touchStartDistance = distance;
        startScaleFocusPos = (a.position + b.position) / 2.0f;
        touchStartScale = currentScale;
    }
    if (either(TouchPhase::Moved)) {
        // Measured from the start of the pinch and not from the last frame, so no error builds up.
        // On a diagonal of 2000 pixels, spreading the fingers by 500 more adds 2 * 500 / 2000 =
        // 0.5 to the scale. The centre stays where the pinch began.
        ScaleWithPosition(startScaleFocusPos,
                          touchStartScale + 2 * (distance - touchStartDistance) / screenSize);
    }
    if (a.IsOver() || b.IsOver()) curInputStatus = InputStatus::None;
}

bool MapInputManager::StepInertia() {
    // Slows evenly by moveAcc: at 4000, a speed of 1000 lasts 0.25 s and carries the map about 125
    // units.
    moveSpeedV = std::max(0.0f, moveSpeedV - moveAcc * Time::DeltaTime());
    const Vector2 pos = rt->AnchoredPosition() + moveDir * moveSpeedV * Time::DeltaTime();
    const Vector2 reached = SafeSetMapPos(pos);
    // The clamp returns a coordinate unchanged unless it was out of bounds, so any difference on a
    // moving axis means an edge.
    const bool hitEdge =
        (moveDir.x != 0 && reached.x != pos.x) || (moveDir.y != 0 && reached.y != pos.y);
    if (!hitEdge && moveSpeedV != 0) return true;

    // Counted from where the map was heading, so that a hard stop bounces off the edge.
    SpringBackFrom(pos);
    // Replaces the Back status just set when there is nothing to undo.
    if (SquaredLength(overPadding) < kNegligibleSquared) curInputStatus = InputStatus::None;
    return false;
}

// The remaining excess shrinks by a share that grows from 0 to 1 over one second, and the map
// moves by the difference. An excess of 20 at a share of 0.1 becomes 18, a move of -2. A glide
// heading for 521 that stops at 500, with a padded limit of 499, has 22 to undo and comes to rest
// at 478.
void MapInputManager::StepBack() {
    const float share = Clamp01(static_cast<float>(Time::Now() - paddingBackTime));
    if (share >= 1) curInputStatus = InputStatus::None;
    const Vector2 before = std::exchange(overPadding, overPadding * (1 - share));
    SafeSetMapPos(rt->AnchoredPosition() + overPadding - before);
}

void MapInputManager::StepGoto() {
    gotoLerp += Time::DeltaTime();
    const bool arrived = gotoLerp >= gotoLerpTotal;
    if (arrived) curInputStatus = InputStatus::None;
    // The last step uses exactly 1, so the map arrives whatever value the curve ends on.
    const float share = arrived ? 1 : moveCurve.Evaluate(gotoLerp / gotoLerpTotal);
    SafeSetMapPos(glm::mix(gotoStartRtPos, gotoEndRtPos, share));
}

// Keeps the status at Focus after the share has reached 1, which is what pins the map; onMapChange
// goes on running every frame. FocusTo only starts this with a time above 0.
void MapInputManager::StepFocus() {
    const float share = Clamp01(static_cast<float>(Time::Now() - focusStartTm) / tweenTm);
    SafeSetMapPos(glm::mix(gotoStartRtPos, CanvasSize() / 2.0f - gotoEndRtPos, share));
}

void MapInputManager::StepZoom() {
    gotoLerp += Time::DeltaTime();
    const float share = moveCurve.Evaluate(gotoLerp / gotoLerpTotal);
    // The scale goes first: it shifts the position, which the next line replaces, and the bounds
    // of that line depend on it.
    ScaleWithPosition(ScreenCenter(), glm::mix(gotoStartScale, gotoEndScale, share));
    SafeSetMapPos(Vector2(glm::mix(gotoStartPos, gotoEndPos, share)));
    // The curve's value ends the zoom, not the time, so moveCurve has to reach 1 for onGotoFinish
    // to run.
    if (share < 1) return;
    // Cleared before the callback, which may then start the next move.
    curInputStatus = InputStatus::None;
    onGotoFinish();
}

// Only has work when the hard limits in scaleRangeForTween are wider than scaleRange, as
// ScaleWithPosition cuts off anything beyond them.
void MapInputManager::StepScaleSpring() {
    if (currentScale >= scaleRange.x && currentScale <= scaleRange.y) return;
    const float target = currentScale > scaleRange.y ? scaleRange.y : scaleRange.x;
    // Closes a part of the gap each frame: with a rate of 3 and a frame of 0.02 s that is 6%, so 6
    // goes to 5.94 when the most is 5.
    currentScale = Lerp(currentScale, target, scaleRangeForTween.z * Time::DeltaTime());
    // Uses the centre of the last scaling, so that the point under the fingers holds still as the
    // scale eases back.
    ScaleWithPosition(lastScaleCenterPos, currentScale);
}

}  // namespace tarvo

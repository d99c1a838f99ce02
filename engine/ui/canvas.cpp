/*
 * Works out which graphics each enabled canvas draws, how faded they are and in what order, and
 * answers drawing and pointer queries from that. The shared state is the list of enabled canvases
 * with a stale flag and counters; RefreshContents gathers again only when the flag is set or the
 * transform hierarchy's count has changed. Gathering walks down from the root canvases and fills
 * each one's batch, root and rank. Fit is separate: it sizes a root's rectangle to the screen or
 * to its camera.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/base/scratch.h"
#include "engine/reflect/class.h"
#include "engine/scene/app.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/rebuild.h"

namespace tarvo::engine {
namespace {

// The enabled ones, the oldest first.
std::vector<Canvas*> canvases;
bool contentsAreStale = true;
// Goes up on a new gather and also when the sorted list of canvases on the screen differs from the
// last one.
std::uint64_t contentsVersion = 0;
std::uint64_t hierarchySeen = 0;
std::uint64_t nextRank = 0;

// Compared from left to right, the smallest drawn first. False sorts before true, so overlays come
// after canvases with cameras. The distance is negated: planes at 100 and 50 become -100 and -50,
// and the farther is drawn first. Rank settles what is still equal.
auto DrawOrderOf(Canvas* canvas) {
    const Camera* const camera = canvas->GetCamera();
    return std::tuple(camera == nullptr, camera ? Sortable(camera->depth) : 0, canvas->sortingOrder,
                      camera ? -Sortable(canvas->Root().planeDistance) : 0, canvas->Rank());
}

bool IsOnScreen(Canvas& canvas) {
    const Camera* const camera = canvas.GetCamera();
    // A camera that draws into a live texture does not draw to the screen, so its canvases take no
    // pointer hits there.
    if (camera && (!camera->IsActiveAndEnabled() || IsAlive(camera->targetTexture))) return false;
    return canvas.IsSeenBy(camera);
}

}  // namespace

// The camera is registered twice: the field reaches the stored reference directly, while the
// property goes through SetCamera, which also fits the canvas again.
void Canvas::Describe(Class<Canvas>& c) {
    c.Base<Drawable>()
        .Summary(
            "Draws the UI graphics on and under its object; a top canvas covers the screen, "
            "scaled so that its reference size just fits.")
        .Field("referenceSize", &Canvas::referenceSize,
               "the size, in units, that a top canvas fits to the screen")
        .Field("planeDistance", &Canvas::planeDistance,
               "how far in front of its camera a top canvas with a camera stands, in world units; "
               "it orders such canvases, the farther drawn first")
        .Field("pixelPerfect", &Canvas::pixelPerfect,
               "whether graphics' edges are put on whole pixels")
        .Field("camera", &Canvas::camera_, kHidden,
               "the camera that draws a top canvas in the world; without one, it is drawn over "
               "the screen in pixels")
        .Property("camera", &Canvas::GetCamera, &Canvas::SetCamera, kNotAuthored,
                  "the camera that draws the top canvas, or nil for an overlay on the screen")
        .Property("rootCanvas", &Canvas::Root, "the top canvas that this one is in, or itself")
        .Property("scaleFactor", &Canvas::ScaleFactor, "the screen pixels for each unit")
        .Static("GraphicAt", &Canvas::GraphicAt,
                "the frontmost graphic that a pointer would hit at a screen point, or nil")
        .Static("RebuildNow", &UiRebuild::Run,
                "lays out and rebuilds now what is waiting for the end of the frame")
        .Static("ScreenPointToLocal", &ScreenPointToLocal,
                "a screen point in a rectangle's own space (transform, point, camera: nil for an "
                "overlay), or nil where the line of sight misses its plane")
        .Static("RectContainsScreenPoint", &RectContainsScreenPoint,
                "whether a screen point falls in a rectangle (transform, point, camera: nil for an "
                "overlay)");
}

// The canvases on the screen, the frontmost first. Kept, because every pointer asks in every frame.
const std::vector<Canvas*>& Canvas::CanvasesFrontToBack() {
    static std::vector<Canvas*> frontFirst;
    static std::vector<Canvas*> earlier;
    RefreshContents();
    frontFirst = canvases;
    std::ranges::sort(frontFirst, std::greater(), DrawOrderOf);
    std::erase_if(frontFirst, [](Canvas* canvas) { return !IsOnScreen(*canvas); });
    // Catches what no gather notices, such as a new sorting order or camera depth. The old
    // pointers are only compared, never followed, so canvases that have since gone do no harm
    // here.
    if (frontFirst != earlier) ++contentsVersion;
    earlier = frontFirst;
    return frontFirst;
}

// Only the few under the point are listed: a list of every graphic would cost as much as the
// canvases' own lists of them.
const std::vector<Canvas::Shown>& Canvas::GraphicsCovering(Vector2 screenPoint) {
    static std::vector<Shown> graphics;
    ClearScratch(graphics);
    for (Canvas* canvas : CanvasesFrontToBack()) {
        Camera* const camera = canvas->GetCamera();
        const auto members = canvas->batch_.Members();
        // A batch lists its members back to front, so the walk is reversed.
        for (auto it = members.rbegin(); it != members.rend(); ++it) {
            Graphic* const graphic = it->graphic.Get();
            if (graphic && (camera || RectContainsScreenPoint(graphic->GetTransform(), screenPoint,
                                                              nullptr))) {
                graphics.push_back({graphic, camera});
            }
        }
    }
    return graphics;
}

bool Canvas::TakesHit(const Shown& shown, Vector2 screenPoint) {
    const Graphic* const graphic = shown.graphic;
    return graphic && graphic->raycastTarget && graphic->IsActiveAndEnabled() &&
           RectContainsScreenPoint(graphic->GetTransform(), screenPoint, shown.camera) &&
           graphic->Raycast(screenPoint, shown.camera);
}

// Walks the members themselves: the first that takes the hit ends the walk, and most are passed
// by on their flags before any of their geometry is looked at.
Graphic* Canvas::GraphicAt(Vector2 screenPoint) {
    for (Canvas* canvas : CanvasesFrontToBack()) {
        Camera* const camera = canvas->GetCamera();
        const auto members = canvas->batch_.Members();
        for (auto it = members.rbegin(); it != members.rend(); ++it) {
            const Shown shown{it->graphic.Get(), camera};
            if (TakesHit(shown, screenPoint)) return shown.graphic;
        }
    }
    return nullptr;
}

std::uint64_t Canvas::ContentsVersion() {
    // Called for its effects: it gathers if needed and compares the order, either of which may
    // raise the version.
    CanvasesFrontToBack();
    return contentsVersion;
}

// Only marks; however many changes come before the next query, they cost one gather.
void Canvas::InvalidateContents() { contentsAreStale = true; }

void Canvas::FitAll() {
    // By index, because a hook that hears of its new size may switch canvases on and off.
    for (std::size_t i = 0; i < canvases.size(); ++i) canvases[i]->Fit();
}

Canvas& Canvas::Root() {
    const Transform* const parent = GetTransform().Parent();
    Canvas* outer = parent ? parent->GetSceneObject().GetComponentInParent<Canvas>(true) : nullptr;
    return outer ? outer->Root() : *this;
}

float Canvas::ScaleFactor() {
    const Vector2 ratio = PixelSize() / Root().referenceSize;
    const float scale = std::min(ratio.x, ratio.y);
    // A ratio of zero, infinity or NaN, as from an empty screen or a zero reference size, gives 1,
    // because Fit divides by this. A 1080 by 1920 screen with a reference of 750 by 1500 has
    // ratios 1.44 and 1.28, and takes 1.28.
    return std::isnormal(scale) && scale > 0 ? scale : 1;
}

void Canvas::SetCamera(Camera* camera) {
    camera_ = camera;
    Fit();
}

bool Canvas::IsSeenBy(const Camera* camera) const {
    RefreshContents();
    // Null matches null here: asking with no camera asks for the overlays.
    if (!shownUnder_ || shownUnder_->camera_.Get() != camera) return false;
    return !camera || Drawable::IsSeenBy(camera);
}

void Canvas::AppendDrawCalls(std::vector<DrawCall>& calls) {
    RefreshContents();
    batch_.AppendDrawCalls(calls);
}

// Reads the root found by the last gather without refreshing it; a canvas with none gives the
// origin.
Vector3 Canvas::SortingPoint() const {
    return shownUnder_ ? shownUnder_->GetTransform().Position() : Vector3(0);
}

std::uint64_t Canvas::Rank() const { return rank_; }

void Canvas::OnEnable() {
    Drawable::OnEnable();
    canvases.push_back(this);
    InvalidateContents();
    UiRebuild::JoinFrameLoop();
    // A static local, so the listener is added once however many canvases are enabled; it prepares
    // them all.
    [[maybe_unused]] static const ListenerId prepare =
        Frame::Listen(FramePhase::Layout, &Canvas::PrepareBatches);
    GetTransform().MakeRect();
    Fit();
}

void Canvas::OnDisable() {
    Drawable::OnDisable();
    std::erase(canvases, this);
    InvalidateContents();
    shownUnder_ = nullptr;
    // Listing no members empties the batch. It must happen here, because a refresh passes only
    // over enabled canvases and this one has just left that list.
    batch_.BeginMembers();
    batch_.EndMembers();
}

void Canvas::OnParentChanged() { Fit(); }

void Canvas::PrepareBatches() {
    RefreshContents();
    for (Canvas* canvas : canvases) canvas->batch_.Prepare();
}

void Canvas::RefreshContents() {
    if (!contentsAreStale && hierarchySeen == Transform::HierarchyCount()) return;
    // Cleared before the walk, so that a change reported during it still causes another gather.
    contentsAreStale = false;
    hierarchySeen = Transform::HierarchyCount();
    ++contentsVersion;
    nextRank = 0;
    // All are reset before any is gathered: a root fills the canvases inside it too, wherever they
    // stand in the list, and a later reset would wipe them.
    for (Canvas* canvas : canvases) {
        canvas->shownUnder_ = nullptr;
        canvas->batch_.BeginMembers();
    }
    for (Canvas* canvas : canvases) {
        if (canvas->IsRoot()) canvas->GatherAll(*canvas, 1);
    }
    for (Canvas* canvas : canvases) canvas->batch_.EndMembers();
}

void Canvas::GatherAll(Canvas& root, float opacity) {
    shownUnder_ = root;
    // Taken before going down, so an outer canvas ranks below those inside it.
    rank_ = nextRank++;
    Gather(GetSceneObject(), opacity);
}

void Canvas::Gather(const SceneObject& object, float opacity) {
    const auto components = object.Components().subspan(1);
    // Groups are multiplied in a pass of their own, so that one listed after a graphic still fades
    // it. Alphas of 0.5 on a parent and 0.5 here give 0.25. At 0 the graphics remain members,
    // though they get no vertices.
    for (const auto& component : components) {
        if (typeid(*component) != typeid(AlphaGroup) || !component->IsActiveAndEnabled()) continue;
        opacity *= Clamp01(static_cast<AlphaGroup&>(*component).Alpha());
    }
    for (const auto& component : components) {
        auto* const graphic = dynamic_cast<Graphic*>(component.get());
        if (graphic && graphic->IsActiveAndEnabled()) batch_.AddMember(*graphic, opacity);
    }
    for (const Transform* child : object.GetTransform().Children()) {
        const SceneObject& below = child->GetSceneObject();
        if (!below.IsActiveInHierarchy()) continue;
        // An inner canvas collects its branch into its own batch, with the opacity so far. If it
        // is disabled, the whole branch is left out, deeper canvases included.
        Canvas* const inner = below.GetComponent<Canvas>();
        if (!inner) {
            Gather(below, opacity);
        } else if (inner->IsActiveAndEnabled()) {
            inner->GatherAll(*shownUnder_, opacity);
        }
    }
}

Vector2 Canvas::PixelSize() { return GetCamera() ? GetCamera()->PixelSize() : Screen::Size(); }

void Canvas::Fit() {
    if (!IsActiveAndEnabled() || !IsRoot()) return;
    Transform& transform = GetTransform();
    const Vector2 pixels = PixelSize();
    const float scale = ScaleFactor();
    const Camera* const camera = camera_.Get();
    // With a view 10 units high at the plane and 1000 pixels, a pixel is 0.01 units; at scale 2
    // the canvas is then scaled by 0.02.
    const float worldPerPixel = camera ? camera->ViewHeightAt(planeDistance) / pixels.y : 1;
    transform.SetPosition(camera ? camera->ViewportToWorldPoint({0.5f, 0.5f, planeDistance})
                                 : Vector3(pixels / 2.0f, 0));
    transform.SetRotation(camera ? camera->GetTransform().Rotation() : Quaternion());
    transform.SetLocalScale(Vector3(scale * worldPerPixel));

    // Text is rasterised for the scale, and pixel-perfect edges depend on it.
    if (std::exchange(fittedScale_, scale) != scale) {
        // The fitted scale starts at 0, which ScaleFactor never returns, so the first fit comes
        // here too.
        for (Graphic* graphic : GetSceneObject().GetComponentsInChildren<Graphic>()) {
            graphic->SetVerticesDirty();
        }
    }
    transform.SetPivot({0.5f, 0.5f});
    // With both anchors at one point the size delta is the whole size: 1080 by 1920 pixels at 1.28
    // make 843.75 by 1500 units.
    transform.SetAnchorMax(transform.AnchorMin());
    transform.SetSizeDelta(pixels / scale);
}

}  // namespace tarvo::engine

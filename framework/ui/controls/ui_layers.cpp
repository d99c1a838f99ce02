/*
 * Builds a lookup from layer ids to transforms and places windows in it by order.
 * `UIAutoRoot::OnCreate` resolves the paths, adds insets on a wide screen and publishes itself as
 * `instance`. A `UIAutoPath` then asks that instance for its layer each time it is enabled and
 * inserts its window among the layer's children. A window enabled before there is a root is not
 * lost: it schedules itself again until `instance` is set.
 */
#include "framework/ui/controls/ui_layers.h"

#include "engine/reflect/class.h"
#include "framework/core/sington_mng.h"
#include "framework/ui/controls/notch_adjust.h"

namespace tarvo {
namespace {

// The window is held by a `Ref` and tested after the wait, since it may be destroyed within that
// tenth of a second. `SetParent` starts another such routine if there is still no root.
Routine PlaceLater(Ref<UIAutoPath> window) {
    co_await Seconds{0.1};
    if (window) window->SetParent();
}

// A copy of a live root has its insets already.
Transform& InsetOf(Transform& layer) {
    if (Transform* existing = layer.Find("Adjust")) return *existing;
    Transform& inset = SceneObject::CreateUi("Adjust", &layer).GetTransform();
    // The anchors stretch the inset over the whole layer, and the offsets then pull in its top and
    // bottom edges. With a top adjustment of 80 and a bottom one of 30, a layer 1600 high gets an
    // inset 1490 high.
    inset.SetAnchorMin({0, 0});
    inset.SetAnchorMax({1, 1});
    inset.SetOffsetMax({0, -NotchAdjust::CalcAdjust()});
    inset.SetOffsetMin({0, NotchAdjust::CalcAdjustBottom()});
    return inset;
}

}  // namespace

void UIAutoPath::Describe(Class<UIAutoPath>& c) {
    c.Base<Component>()
        .Summary(
            "Puts its window into a named UI layer whenever it is enabled, after the windows of "
            "the same or a lower order there and before those of a higher one.")
        .Field("uiRoot", &UIAutoPath::uiRoot,
               "the id of the layer, one of UIAutoRoot.UIR_DEFINE, such as \"PopupUI\"")
        .Field("uiLayer", &UIAutoPath::uiLayer,
               "the window's order within its layer; higher ones come later and show on top")
        .Field("bSet", &UIAutoPath::bSet, kNotAuthored, "whether the window has been placed")
        .Method("SetParent", &UIAutoPath::SetParent,
                "places the window now; without a UI root it warns and tries again every 0.1 "
                "seconds, and an unknown layer is a warning");
}

void UIAutoPath::SetParent() {
    // A pending retry is dropped first, so that repeated calls do not leave several routines
    // running for one window.
    retry_.Stop();
    if (!UIAutoRoot::instance) {
        Log::Warning("UIAutoPath.instance is null");
        retry_ = YieldHelper::StartYield(PlaceLater(this));
        return;
    }
    Transform* const layer = UIAutoRoot::instance->GetLayerById(*this);
    // An unknown layer is not retried, unlike a missing root: the window stays under its present
    // parent, and `bSet` keeps its value.
    if (!layer) return Log::Warning("UIAutoPath.Layer " + uiRoot + " is null");

    Transform& window = GetTransform();
    // Counts the children that stay before this window. In a layer with orders 50, 100 and 200, a
    // window of order 100 passes the first two and stops at 200, so its place is 2. Children
    // without a `UIAutoPath` are passed too. The window itself is skipped, because it gives up its
    // old position when it moves.
    int place = 0;
    for (const Transform* child : layer->Children()) {
        if (child == &window) continue;
        const auto* const other = child->GetSceneObject().GetComponent<UIAutoPath>();
        if (other && other->uiLayer > uiLayer) break;
        ++place;
    }
    window.SetParent(layer, false);
    // The index counts among the new parent's children, so it can be set only after the move.
    window.SetSiblingIndex(place);
    bSet = true;
}

std::vector<std::string> UIAutoRoot::UIR_DEFINE{"ScreenShot", "MapUI",    "BgUI",      "BasicUI",
                                                "MainUI",     "PopupUI",  "UpPopupUI", "TipsUI",
                                                "LoadingUI",  "VeryTopUI"};

// Each path belongs to the id at the same index in `UIR_DEFINE`: "PopupUI" and "LayerTop/PopupUI"
// are both at 5. An entry inserted into one list must go into the other at the same place, or
// later ids lead to the wrong nodes.
std::vector<std::string> UIAutoRoot::UIR_PATH_DEFINE{"LayerScreenShot/ScreenShotUI",
                                                     "LayerMap/MapUI",
                                                     "LayerBottom/BgUI",
                                                     "LayerBottom/BasicUI",
                                                     "LayerBottom/MainUI",
                                                     "LayerTop/PopupUI",
                                                     "LayerTop/UpPopupUI",
                                                     "LayerTop/TipsUI",
                                                     "LayerTop/LoadingUI",
                                                     "LayerTop/VeryTopUI"};

void UIAutoRoot::Describe(Class<UIAutoRoot>& c) {
    c.Base<Component>()
        .Summary(
            "The root that all UI hangs under, with its ten named layers; on a screen more than "
            "twice as high as wide each layer has an inset child \"Adjust\" clear of the notch, "
            "and windows go there.")
        .Field("UIR_DEFINE", &UIR_DEFINE,
               "the ids of the layers, from \"ScreenShot\" to \"VeryTopUI\"; read when a root "
               "is created")
        .Field("UIR_PATH_DEFINE", &UIR_PATH_DEFINE,
               "the path below the root of each of those layers, at the same place")
        .Field("instance", &instance, "the UI root that windows go into; the last one created")
        .Static("GetInstance", &GetInstance,
                "makes the UIAutoRoot on an object, or none, the instance")
        .Method("GetLayerById", &UIAutoRoot::GetLayerById,
                "the transform that a window of a UIAutoPath goes under (a layer, or its inset), "
                "or nil for an unknown layer");
}

void UIAutoRoot::OnCreate() {
    if (instance && instance.Get() != this) Log::Warning("ui root must only one");
    // A second root gives a warning but still takes over, so windows placed from then on go to the
    // newer one.
    instance = this;
    for (std::size_t i = 0; i < UIR_DEFINE.size() && i < UIR_PATH_DEFINE.size(); ++i) {
        // The entry is made even if the path is not found. Its `Path` is then null, and
        // `GetLayerById` gives null just as for an unknown id.
        UIAdjust& layer = childrenMap[UIR_DEFINE[i]];
        layer.Path = GetTransform().Find(UIR_PATH_DEFINE[i]);
        if (layer.Path && NotchAdjust::IsWideScreen()) layer.Adjust = InsetOf(*layer.Path);
    }
}

// Makes the same path lookups as `OnCreate`, but needs no component on the object and creates no
// insets.
std::vector<std::string> UIAutoRoot::LayersBelow(Transform& root) {
    std::vector<std::string> layers;
    for (std::size_t i = 0; i < UIR_DEFINE.size() && i < UIR_PATH_DEFINE.size(); ++i) {
        if (root.Find(UIR_PATH_DEFINE[i])) layers.push_back(UIR_DEFINE[i]);
    }
    return layers;
}

// A screen that became wide after the root was built has no insets to go by.
Transform* UIAutoRoot::GetLayerById(const UIAutoPath& ui) const {
    const auto found = childrenMap.find(ui.uiRoot);
    if (found == childrenMap.end()) return nullptr;
    const UIAdjust& layer = found->second;
    // The screen is tested at each call, so after a change to a narrower shape new windows go to
    // the layer itself, although its inset still exists.
    return (NotchAdjust::IsWideScreen() && layer.Adjust ? layer.Adjust : layer.Path).Get();
}

}  // namespace tarvo

#include "framework/ui/controls/ui_layers.h"

#include "engine/reflect/class.h"
#include "framework/core/sington_mng.h"
#include "framework/ui/controls/notch_adjust.h"

namespace tarvo {
namespace {

Routine PlaceLater(Ref<UIAutoPath> window) {
    co_await Seconds{0.1};
    if (window) window->SetParent();
}

// A copy of a live root has its insets already.
Transform& InsetOf(Transform& layer) {
    if (Transform* existing = layer.Find("Adjust")) return *existing;
    Transform& inset = SceneObject::CreateUi("Adjust", &layer).GetTransform();
    inset.SetAnchorMin({0, 0});
    inset.SetAnchorMax({1, 1});
    inset.SetOffsetMax({0, -NotchAdjust::CalcAdjust()});
    inset.SetOffsetMin({0, NotchAdjust::CalcAdjustBottom()});
    return inset;
}

}  // namespace

void UIAutoPath::Describe(Class<UIAutoPath>& c) {
    c.Base<Component>()
        .Field("uiRoot", &UIAutoPath::uiRoot)
        .Field("uiLayer", &UIAutoPath::uiLayer)
        .Field("bSet", &UIAutoPath::bSet, kNotAuthored)
        .Method("SetParent", &UIAutoPath::SetParent);
}

void UIAutoPath::SetParent() {
    retry_.Stop();
    if (!UIAutoRoot::instance) {
        Log::Warning("UIAutoPath.instance is null");
        retry_ = YieldHelper::StartYield(PlaceLater(this));
        return;
    }
    Transform* const layer = UIAutoRoot::instance->GetLayerById(*this);
    if (!layer) return Log::Warning("UIAutoPath.Layer " + uiRoot + " is null");

    Transform& window = GetTransform();
    int place = 0;
    for (const Transform* child : layer->Children()) {
        if (child == &window) continue;
        const auto* const other = child->GetSceneObject().GetComponent<UIAutoPath>();
        if (other && other->uiLayer > uiLayer) break;
        ++place;
    }
    window.SetParent(layer, false);
    window.SetSiblingIndex(place);
    bSet = true;
}

std::vector<std::string> UIAutoRoot::UIR_DEFINE{"ScreenShot", "MapUI",    "BgUI",      "BasicUI",
                                                "MainUI",     "PopupUI",  "UpPopupUI", "TipsUI",
                                                "LoadingUI",  "VeryTopUI"};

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
        .Field("UIR_DEFINE", &UIR_DEFINE)
        .Field("UIR_PATH_DEFINE", &UIR_PATH_DEFINE)
        .Field("instance", &instance)
        .Static("GetInstance", &GetInstance)
        .Method("GetLayerById", &UIAutoRoot::GetLayerById);
}

void UIAutoRoot::OnCreate() {
    if (instance && instance.Get() != this) Log::Warning("ui root must only one");
    instance = this;
    for (std::size_t i = 0; i < UIR_DEFINE.size() && i < UIR_PATH_DEFINE.size(); ++i) {
        UIAdjust& layer = childrenMap[UIR_DEFINE[i]];
        layer.Path = GetTransform().Find(UIR_PATH_DEFINE[i]);
        if (layer.Path && NotchAdjust::IsWideScreen()) layer.Adjust = InsetOf(*layer.Path);
    }
}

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
    return (NotchAdjust::IsWideScreen() && layer.Adjust ? layer.Adjust : layer.Path).Get();
}

}  // namespace tarvo

// The UI's named layers, and the component by which a window finds its place in one.
#pragma once

#include <map>

#include "framework/core/prelude.h"

namespace tarvo {

// Whenever its window is enabled, moves it into its layer, behind those of a greater order.
class UIAutoPath final : public Component {
public:
    static void Describe(Class<UIAutoPath>& c);

    // Without a UI root it warns, and tries again every tenth of a second.
    void SetParent();

    void OnEnable() override { SetParent(); }

    // The layer's id, and the order within it.
    std::string uiRoot = "BasicUI";
    float uiLayer = 100;
    // It has been placed.
    bool bSet = false;

private:
    RoutineHandle retry_;
};

// On a wide screen each layer gets a child "Adjust" that keeps clear of the notch and of a strip at
// the bottom, and windows go under that. The built-in resource "UIRoot" is such a root.
class UIAutoRoot final : public Component {
public:
    static void Describe(Class<UIAutoRoot>& c);

    // The layers' ids, and their paths below the root.
    static std::vector<std::string> UIR_DEFINE;
    static std::vector<std::string> UIR_PATH_DEFINE;
    static inline Ref<UIAutoRoot> instance;

    // Makes the component of that object, or none, the instance.
    static void GetInstance(SceneObject& root) { instance = root.GetComponent<UIAutoRoot>(); }

    Transform* GetLayerById(const UIAutoPath& ui) const;
    // The ids of the layers that a root on `root` finds the nodes of.
    static std::vector<std::string> LayersBelow(Transform& root);

    void OnCreate() override;

private:
    struct UIAdjust {
        Ref<Transform> Path;
        Ref<Transform> Adjust;
    };

    std::map<std::string, UIAdjust> childrenMap;
};

}  // namespace tarvo

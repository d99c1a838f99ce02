// The game's quality level, and components that switch things off where it does not suit them.
#pragma once

#include "framework/ui/controls/refer_game_objects.h"

namespace tarvo {

enum class LODLevel { Low, Medium, High };
enum class LODCtrlType { Only, GreaterEqualThan, LessEqualThan };
void Describe(Enum<LODLevel>& e);
void Describe(Enum<LODCtrlType>& e);

// Checks the level when it is enabled, and at every change even while its object is inactive.
template <class Base>
class LODSwitch : public Base {
public:
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    virtual void SetShow(bool show) = 0;

    LODCtrlType type = LODCtrlType::GreaterEqualThan;
    LODLevel showLevel = LODLevel::High;

private:
    bool Suits(LODLevel level) const;

    // What someone else has hidden is not shown from here.
    bool markAutoHide = false;
    ListenerId subscription_{};
};

// Switches its own object.
class LODCtrl : public LODSwitch<Component> {
public:
    static void Describe(Class<LODCtrl>& c);

    static void SetLODLevel(LODLevel newLevel);
    static Event<>& LevelChangedEvent();

    void SetShow(bool show) override { GetSceneObject().SetActive(show); }

    static inline LODLevel level = LODLevel::Low;
};

// Switches the components among its references.
class LODCtrlMono : public LODSwitch<ReferGameObjects> {
public:
    static void Describe(Class<LODCtrlMono>& c);

    void SetShow(bool show) override;
};

}  // namespace tarvo

// The live components that have one of the per-frame hooks, in the order they were enabled.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace tarvo::engine {

class HookList {
public:
    // Puts a component that became live on its lists, or takes one that no longer is off them.
    static void Enlist(Component& component);
    static void Delist(Component& component);

    // Includes components that the start hooks themselves bring to life.
    static void RunStarts();
    static void RunUpdates() { Of(Component::kUpdate).Run(&Component::OnUpdate); }
    static void RunLateUpdates() { Of(Component::kLateUpdate).Run(&Component::OnLateUpdate); }
    static void RunGui() { Of(Component::kGui).Run(&Component::OnGui); }

private:
    explicit HookList(Component::Hook hook) : hook_(hook) {}

    static HookList& Of(Component::Hook hook);

    void Add(Component& component);
    void Remove(Component& component);
    void Run(void (Component::*hook)());
    void CloseGaps();

    Component::Hook hook_;
    // Removing leaves a null, so that a walk is never disturbed.
    std::vector<Component*> components_;
    bool hasGaps_ = false;
};

}  // namespace tarvo::engine

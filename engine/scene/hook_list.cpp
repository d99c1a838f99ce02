/*
 * Calls the per-frame hooks of live components, with one list per hook. A component with a start
 * hook is listed only there at first; RunStarts moves it to its other lists and then calls
 * OnStart, so no update comes earlier. Each component stores its places, so removal needs no
 * search.
 */
#include "engine/scene/hook_list.h"

#include "engine/base/log.h"
#include "engine/base/scratch.h"

namespace tarvo::engine {

HookList& HookList::Of(Component::Hook hook) {
    static auto* const lists =
        new std::array{HookList(Component::kStart), HookList(Component::kUpdate),
                       HookList(Component::kLateUpdate), HookList(Component::kGui)};
    return (*lists)[hook];
}

void HookList::Enlist(Component& component) {
    if (component.hasHook_[Component::kStart]) return Of(Component::kStart).Add(component);
    for (const auto hook : {Component::kUpdate, Component::kLateUpdate, Component::kGui}) {
        if (component.hasHook_[hook]) Of(hook).Add(component);
    }
}

void HookList::Delist(Component& component) {
    for (int hook = 0; hook < Component::kHookCount; ++hook) {
        if (component.listed_[hook]) Of(static_cast<Component::Hook>(hook)).Remove(component);
    }
}

void HookList::RunStarts() {
    HookList& waiting = Of(Component::kStart);
    for (std::size_t i = 0; i < waiting.components_.size(); ++i) {
        Component* const component = waiting.components_[i];
        if (!component) continue;
        waiting.Remove(*component);
        // Cleared for good, so that enabling the component again goes straight to the other lists.
        // Listing comes before OnStart, so that a hook which disables the component takes it off
        // them.
        component->hasHook_[Component::kStart] = false;
        Enlist(*component);
        Guarded([&] { component->OnStart(); });
    }
    // Every start has run: the list is empty until more components come to life.
    waiting.hasGaps_ = false;
    ClearScratch(waiting.components_);
}

void HookList::Add(Component& component) {
    components_.push_back(&component);
    component.listed_[hook_] = static_cast<std::uint32_t>(components_.size());
}

void HookList::Remove(Component& component) {
    // Places count from 1: place 3 is slot 2, and the 0 left behind means unlisted.
    components_[std::exchange(component.listed_[hook_], 0) - 1] = nullptr;
    hasGaps_ = true;
}

// A component that joins during the walk has its turn in the next frame.
void HookList::Run(void (Component::*hook)()) {
    CloseGaps();
    for (std::size_t i = 0, count = components_.size(); i < count; ++i) {
        if (Component* const component = components_[i]) Guarded([&] { (component->*hook)(); });
    }
}

void HookList::CloseGaps() {
    if (!std::exchange(hasGaps_, false)) return;
    std::erase(components_, nullptr);
    std::uint32_t place = 0;
    // Places must follow the move: in A, null, C, the last goes from place 3 to 2.
    for (Component* component : components_) component->listed_[hook_] = ++place;
}

}  // namespace tarvo::engine

/*
 * Keeps one global quality level and lets components follow it. SetLODLevel stores the level and
 * raises an event; every switch listens from OnCreate to OnDestroy and answers by running its
 * OnEnable, which compares the level with its own and calls SetShow.
 */
#include "framework/scene/lod_ctrl.h"

#include "engine/reflect/class.h"
#include "engine/render/shader.h"

namespace tarvo {

void Describe(Enum<LODLevel>& e) {
    using enum LODLevel;
    e.Summary("The quality level of the app.")
        .Value("Low", Low)
        .Value("Medium", Medium)
        .Value("High", High);
}

void Describe(Enum<LODCtrlType>& e) {
    using enum LODCtrlType;
    e.Summary(
         "At which quality levels a level switch shows its target: only at its level, at "
         "its level and above, or at its level and below.")
        .Value("Only", Only)
        .Value("GreaterEqualThan", GreaterEqualThan)
        .Value("LessEqualThan", LessEqualThan);
}

template <class Base>
void LODSwitch<Base>::OnCreate() {
    Base::OnCreate();
    // Bound to the component's life and not to its being enabled, since a switch that has
    // deactivated its own object must still hear the change that brings it back.
    subscription_ = LODCtrl::LevelChangedEvent().Add([this] { OnEnable(); });
}

template <class Base>
void LODSwitch<Base>::OnDestroy() {
    LODCtrl::LevelChangedEvent().Remove(subscription_);
    Base::OnDestroy();
}

template <class Base>
void LODSwitch<Base>::OnEnable() {
    const bool show = Suits(LODCtrl::level);
    // The mark is renewed before SetShow, so if showing the object runs OnEnable again, that run
    // finds it false and stops. With showLevel High and GreaterEqualThan, Low hides and marks;
    // High then shows once, and a second High does nothing.
    const bool wasHiddenHere = std::exchange(markAutoHide, !show);
    if (!show || wasHiddenHere) SetShow(show);
}

template <class Base>
bool LODSwitch<Base>::Suits(LODLevel level) const {
    switch (type) {
        case LODCtrlType::Only: return level == showLevel;
        case LODCtrlType::GreaterEqualThan: return level >= showLevel;
        case LODCtrlType::LessEqualThan: return level <= showLevel;
    }
    return false;
}

// The member bodies are in this source file, so a switch over another base needs its own line
// here.
template class LODSwitch<Component>;
template class LODSwitch<ReferGameObjects>;

void LODCtrl::Describe(Class<LODCtrl>& c) {
    c.Base<Component>()
        .Summary("Shows its object only at some quality levels.")
        .Field("level", &level,
               "the app's quality level; writing it changes nothing else, SetLODLevel does")
        .Field("type", &LODCtrl::type, "at which levels the object shows")
        .Field("showLevel", &LODCtrl::showLevel, "the level that type is measured from")
        .Static("SetLODLevel", &SetLODLevel,
                "sets the quality level: the shader level becomes 200, 300 or 400, and every "
                "level switch looks again");
}

void LODCtrl::SetLODLevel(LODLevel newLevel) {
    Shader::globalLevel = TruncateToInt(200 + 100.0 * static_cast<int>(newLevel));
    // Must be written before the event is raised, because the listeners read it.
    level = newLevel;
    LevelChangedEvent()();
}

Event<>& LODCtrl::LevelChangedEvent() {
    // Never destroyed, so components that go late in shutdown can still unsubscribe.
    static auto* const event = new Event<>;
    return *event;
}

void LODCtrlMono::Describe(Class<LODCtrlMono>& c) {
    c.Base<ReferGameObjects>()
        .Summary("Enables the components of its monos only at some quality levels.")
        .Field("type", &LODCtrlMono::type, "at which levels they are enabled")
        .Field("showLevel", &LODCtrlMono::showLevel, "the level that type is measured from");
}

void LODCtrlMono::SetShow(bool show) {
    // Walks a copy of the list; no list at all counts as an empty one.
    for (const Ref<Object>& entry : monos.value_or(std::vector<Ref<Object>>())) {
        if (!entry) continue;
        auto* const component = dynamic_cast<Component*>(entry.Get());
        if (!component) throw Error("LODCtrlMono on " + Name() + " can only switch components");
        component->SetEnabled(show);
    }
}

}  // namespace tarvo

#include "framework/scene/lod_ctrl.h"

#include "engine/reflect/class.h"
#include "engine/render/shader.h"

namespace tarvo {

void Describe(Enum<LODLevel>& e) {
    using enum LODLevel;
    e.Value("Low", Low).Value("Medium", Medium).Value("High", High);
}

void Describe(Enum<LODCtrlType>& e) {
    using enum LODCtrlType;
    e.Value("Only", Only)
        .Value("GreaterEqualThan", GreaterEqualThan)
        .Value("LessEqualThan", LessEqualThan);
}

template <class Base>
void LODSwitch<Base>::OnCreate() {
    Base::OnCreate();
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

template class LODSwitch<Component>;
template class LODSwitch<ReferGameObjects>;

void LODCtrl::Describe(Class<LODCtrl>& c) {
    c.Base<Component>()
        .Field("level", &level)
        .Field("type", &LODCtrl::type)
        .Field("showLevel", &LODCtrl::showLevel)
        .Static("SetLODLevel", &SetLODLevel);
}

void LODCtrl::SetLODLevel(LODLevel newLevel) {
    Shader::globalLevel = TruncateToInt(200 + 100.0 * static_cast<int>(newLevel));
    level = newLevel;
    LevelChangedEvent()();
}

Event<>& LODCtrl::LevelChangedEvent() {
    static auto* const event = new Event<>;
    return *event;
}

void LODCtrlMono::Describe(Class<LODCtrlMono>& c) {
    c.Base<ReferGameObjects>()
        .Field("type", &LODCtrlMono::type)
        .Field("showLevel", &LODCtrlMono::showLevel);
}

void LODCtrlMono::SetShow(bool show) {
    for (const Ref<Object>& entry : monos.value_or(std::vector<Ref<Object>>())) {
        if (!entry) continue;
        auto* const component = dynamic_cast<Component*>(entry.Get());
        if (!component) throw Error("LODCtrlMono on " + Name() + " can only switch components");
        component->SetEnabled(show);
    }
}

}  // namespace tarvo

#include "framework/ui/controls/button_switches.h"

#include "engine/reflect/class.h"
#include "framework/ui/text/text_styles.h"

namespace tarvo {
namespace {

template <class Switch>
Class<Switch>& DescribeLooks(Class<Switch>& c) {
    return c.template Base<ButtonStateSwitch>()
        .Field("normal", &Switch::normal)
        .Field("down", &Switch::down)
        .Field("disable", &Switch::disable);
}

}  // namespace

void ButtonStateSwitch::Describe(Class<ButtonStateSwitch>& c) { c.Base<Component>(); }

void ButtonStateSwitch::OnCreate() {
    btn = GetSceneObject().GetComponent<TButton>();
    if (!parts_.Has(*this, btn, "TButton")) return;
    const Ref<ButtonStateSwitch> self = this;
    btn->interactableChanged.Add([self](bool) {
        if (self) self->Apply(Look::Normal);
    });
    btn->warningChanged.Add([self](bool warns) {
        if (self) self->OnWarningChanged(warns);
    });
    Apply(Look::Normal);
}

void ButtonStateSwitch::Apply(Look look) {
    if (btn) Show(btn->IsInteractable() ? look : Look::Disable);
}

void ButtonColorSwitch::Describe(Class<ButtonColorSwitch>& c) {
    DescribeLooks(c).Field("target", &ButtonColorSwitch::target);
}

void ButtonColorSwitch::Show(Look look) {
    if (target) target->SetColor(Choose(look, normal, down, disable));
}

void ButtonImageSwitch::Describe(Class<ButtonImageSwitch>& c) {
    DescribeLooks(c).Field("image", &ButtonImageSwitch::image);
}

void ButtonImageSwitch::OnCreate() {
    if (!IsAlive(down)) down = normal;
    if (!IsAlive(disable)) disable = normal;
    ButtonStateSwitch::OnCreate();
}

void ButtonImageSwitch::Show(Look look) {
    const std::shared_ptr<Sprite>& sprite = Choose(look, normal, down, disable);
    if (image && IsAlive(sprite)) image->SetSprite(sprite);
}

void ButtonTextSwitch::Describe(Class<ButtonTextSwitch>& c) {
    using Self = ButtonTextSwitch;
    DescribeLooks(c)
        .Field("target", &Self::target)
        .Field("warning", &Self::warning)
        .Field("warningTarget", &Self::warningTarget)
        .Field("warningTarget_oldid", &Self::warningTarget_oldid);
}

void ButtonTextSwitch::OnCreate() {
    if (warningTarget) warningTarget_oldid = warningTarget->fontStyleID;
    ButtonStateSwitch::OnCreate();
}

void ButtonTextSwitch::Show(Look look) {
    if (!target) return;
    SetPreset(look == Look::Warning ? warning : Choose(look, normal, down, disable), *target);
}

void ButtonTextSwitch::OnWarningChanged(bool warns) {
    if (warningTarget) SetPreset(warns ? warning : warningTarget_oldid, *warningTarget);
    Apply(warns && !warningTarget ? Look::Warning : Look::Normal);
}

void ButtonTextColorSwitch::Describe(Class<ButtonTextColorSwitch>& c) {
    c.Base<ButtonTextSwitch>();
}

void ButtonTextColorSwitch::SetPreset(int id, TText& text) const {
    TTextStyleManager::SetColor(id, text);
}

void ButtonTextStyleSwitch::Describe(Class<ButtonTextStyleSwitch>& c) {
    c.Base<ButtonTextSwitch>();
}

void ButtonTextStyleSwitch::SetPreset(int id, TText& text) const {
    TTextStyleManager::SetStyle(id, text);
}

}  // namespace tarvo

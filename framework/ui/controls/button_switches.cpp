/*
 * Turns the events of a TButton into looks, which each subclass shows in its own way. Pointer
 * events, enabling and the button's signals meet in Apply, which puts the disabled look in place
 * of the one asked for when needed and calls the virtual Show. The text switches add a step,
 * SetPreset, that decides whether an id means a colour or a style. Setup in a subclass has to come
 * before the base OnCreate, because that ends by showing a look.
 */
#include "framework/ui/controls/button_switches.h"

#include "engine/reflect/class.h"
#include "framework/ui/text/text_styles.h"

namespace tarvo {
namespace {

// A template because each switch declares its own normal, down and disable, of different types. It
// returns the description so that the caller can go on with its own fields.
template <class Switch>
Class<Switch>& DescribeLooks(Class<Switch>& c) {
    return c.template Base<ButtonStateSwitch>()
        .Field("normal", &Switch::normal,
               "the look at rest, shown again at release, when the pointer leaves and at enable")
        .Field("down", &Switch::down, "the look while the button is pressed")
        .Field("disable", &Switch::disable,
               "the look while the button is not interactable, whatever else happens");
}

}  // namespace

void ButtonStateSwitch::Describe(Class<ButtonStateSwitch>& c) {
    c.Base<Component>().Summary(
        "Gives a target a normal, a pressed and a disabled look, following the TButton on its "
        "own object, which it needs.");
}

void ButtonStateSwitch::OnCreate() {
    btn = GetSceneObject().GetComponent<TButton>();
    // Without a button nothing is registered, and Apply does nothing later since btn stays empty.
    if (!parts_.Has(*this, btn, "TButton")) return;
    const Ref<ButtonStateSwitch> self = this;
    // The argument is not needed: Apply asks the button itself and picks the normal or the
    // disabled look.
    btn->interactableChanged.Add([self](bool) {
        if (self) self->Apply(Look::Normal);
    });
    btn->warningChanged.Add([self](bool warns) {
        if (self) self->OnWarningChanged(warns);
    });
    Apply(Look::Normal);
}

void ButtonStateSwitch::Apply(Look look) {
    // Asked at every call, so a press or a warning on a button that is not interactable still
    // shows the disabled look.
    if (btn) Show(btn->IsInteractable() ? look : Look::Disable);
}

void ButtonColorSwitch::Describe(Class<ButtonColorSwitch>& c) {
    DescribeLooks(c)
        .Summary("Gives a graphic a colour for each look of the TButton on its object.")
        .Field("target", &ButtonColorSwitch::target, "the graphic whose colour changes");
}

void ButtonColorSwitch::Show(Look look) {
    if (target) target->SetColor(Choose(look, normal, down, disable));
}

void ButtonImageSwitch::Describe(Class<ButtonImageSwitch>& c) {
    DescribeLooks(c)
        .Summary(
            "Gives an image a sprite for each look of the TButton on its object; a pressed or "
            "disabled sprite left empty is the normal one.")
        .Field("image", &ButtonImageSwitch::image, "the image whose sprite changes");
}

void ButtonImageSwitch::OnCreate() {
    // Tested with IsAlive rather than for null, so a sprite that is held but no longer alive is
    // replaced too. Both come before the base OnCreate, whose first Show may already need
    // `disable`.
    if (!IsAlive(down)) down = normal;
    if (!IsAlive(disable)) disable = normal;
    ButtonStateSwitch::OnCreate();
}

void ButtonImageSwitch::Show(Look look) {
    const std::shared_ptr<Sprite>& sprite = Choose(look, normal, down, disable);
    // If even the normal sprite is not alive, the image keeps what it has.
    if (image && IsAlive(sprite)) image->SetSprite(sprite);
}

void ButtonTextSwitch::Describe(Class<ButtonTextSwitch>& c) {
    using Self = ButtonTextSwitch;
    DescribeLooks(c)
        .Summary(
            "Gives a text a preset for each look of the TButton on its object, and one for the "
            "button's warning; the looks are 1-based preset ids.")
        .Field("target", &Self::target, "the text whose preset changes")
        .Field("warning", &Self::warning,
               "the look while the button warns, shown on warningTarget if there is one")
        .Field("warningTarget", &Self::warningTarget,
               "a second text that shows the warning in the target's place, or nil")
        .Field("warningTarget_oldid", &Self::warningTarget_oldid,
               "the style preset id that warningTarget had at creation, which it gets back when "
               "the warning ends (as a colour id in a colour switch)");
}

void ButtonTextSwitch::OnCreate() {
    // Read before any warning can change it. A value set in the field beforehand is overwritten
    // when there is a warningTarget.
    if (warningTarget) warningTarget_oldid = warningTarget->fontStyleID;
    ButtonStateSwitch::OnCreate();
}

void ButtonTextSwitch::Show(Look look) {
    if (!target) return;
    // Choose would give `normal` for Look::Warning, so the warning is picked out first.
    SetPreset(look == Look::Warning ? warning : Choose(look, normal, down, disable), *target);
}

// With normal 3, warning 7 and a warningTarget that had 5, a warning gives the warningTarget 7 and
// the target 3; its end gives the warningTarget 5 again. Without a warningTarget the target itself
// gets 7 and then 3. The warningTarget changes even while the button is not interactable, since
// only the target's look goes through Apply.
void ButtonTextSwitch::OnWarningChanged(bool warns) {
    if (warningTarget) SetPreset(warns ? warning : warningTarget_oldid, *warningTarget);
    Apply(warns && !warningTarget ? Look::Warning : Look::Normal);
}

void ButtonTextColorSwitch::Describe(Class<ButtonTextColorSwitch>& c) {
    c.Base<ButtonTextSwitch>().Summary(
        "Gives a text a colour preset for each look of the TButton on its object.");
}

void ButtonTextColorSwitch::SetPreset(int id, TText& text) const {
    TTextStyleManager::SetColor(id, text);
}

void ButtonTextStyleSwitch::Describe(Class<ButtonTextStyleSwitch>& c) {
    c.Base<ButtonTextSwitch>().Summary(
        "Gives a text a style preset for each look of the TButton on its object.");
}

void ButtonTextStyleSwitch::SetPreset(int id, TText& text) const {
    TTextStyleManager::SetStyle(id, text);
}

}  // namespace tarvo

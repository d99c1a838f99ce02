/*
 * Turns clicks, presses, enabling and disabling into calls of the AudioManager. Each occasion is
 * compared with the trigger, and a match ends in PlayClip, which picks a one-shot or a channel.
 * Pointer events then travel on to a handler above, whether or not a sound was played. OnCreate
 * finds the button and the close animation that the later calls depend on.
 */
#include "framework/audio/play_sound.h"

#include "engine/reflect/class.h"
#include "framework/audio/audio_manager.h"

namespace tarvo {

void Describe(Enum<PlaySound::Trigger>& e) {
    e.Summary(
         "When a PlaySound sounds: on a click, when enabled, when disabled (on a window, when "
         "its close animation starts), or on a press.")
        .Values({"OnClick", "OnEnable", "OnDisable", "OnDown"});
}

void PlaySound::Describe(Class<PlaySound>& c) {
    using Self = PlaySound;
    c.Base<Component>()
        .Summary(
            "Plays a named sound effect through the AudioManager when its object is clicked, "
            "pressed, enabled or disabled; unless the object handles clicks itself, pointer "
            "events go on to the handlers above it.")
        .Field("audioClipFilter", &Self::audioClipFilter, "for editors; it has no effect")
        .Field("audioClip", &Self::audioClip, "the name of the effect played")
        .Field("audioClipDisabledFilter", &Self::audioClipDisabledFilter,
               "for editors; it has no effect")
        .Field("audioClipDisabled", &Self::audioClipDisabled,
               "the name of the effect for a click on a button that is not interactable; empty "
               "plays audioClip")
        .Field("trigger", &Self::trigger, "when it plays")
        .Field("volume", &Self::volume, "the factor of the effect volume, 0..1")
        .Field("stopPrev", &Self::stopPrev,
               "plays on channel at level 1, cutting off what the channel plays")
        .Field("channel", &Self::channel, "the manager's channel used with stopPrev")
        .Method("Play", &Self::Play, "plays audioClip now, whatever the trigger")
        .Method("OnPointerClick", &Self::OnPointerClick,
                "acts on a click as the pointer does, given its event: it sounds when the "
                "trigger is OnClick, then passes the click on")
        .Method("OnPointerDown", &Self::OnPointerDown,
                "acts on a press as the pointer does, given its event: it sounds when the "
                "trigger is OnDown, then passes the press on");
}

template <class Handler>
void PlaySound::PassOn(void (Handler::*handle)(PointerEvent&), PointerEvent& event) const {
    // The search starts at the parent, since one that started here could find this component
    // again. An object without a parent passes nothing on.
    const Transform* const parent = GetTransform().Parent();
    if (!parent || !shouldDispatch) return;
    SendEvent(FindHandler<Handler>(parent->GetSceneObject()), handle, event);
}

void PlaySound::OnPointerClick(PointerEvent& event) {
    if (trigger == Trigger::OnClick) {
        // The other sound needs a button, one that is not interactable, and a name for it. If one
        // of the three is lacking, the click plays audioClip.
        const bool refused = btn && !btn->IsInteractable() && !audioClipDisabled.empty();
        PlayClip(refused ? audioClipDisabled : audioClip);
    }
    PassOn(&IPointerClickHandler::OnPointerClick, event);
}

void PlaySound::OnPointerDown(PointerEvent& event) {
    PlayOn(Trigger::OnDown);
    PassOn(&IPointerDownHandler::OnPointerDown, event);
}

void PlaySound::OnCreate() {
    const SceneObject& object = GetSceneObject();
    closeAnim = object.GetComponentInChildren<MediatorCloseAnim>(true);
    btn = object.GetComponent<Button>();
    // This component is itself a click handler and counts as one. A second handler on the object
    // makes the count 2 and turns passing on off, for presses as well as clicks.
    shouldDispatch = object.GetComponents<IPointerClickHandler>().size() <= 1;
    if (!closeAnim) return;
    // The callback can outlive this component, so it holds a Ref and tests it before use.
    closeAnim->onClosePlay = [self = Ref(this)] {
        if (self) self->PlayOn(Trigger::OnDisable);
    };
}

void PlaySound::OnDisable() {
    // With a close animation the sound has its moment in onClosePlay; playing here too would sound
    // it a second time when the window is disabled.
    if (!closeAnim) PlayOn(Trigger::OnDisable);
}

void PlaySound::PlayOn(Trigger occasion) const {
    if (trigger == occasion) Play();
}

void PlaySound::PlayClip(const std::string& name) const {
    // Without a manager in the scene the sound is dropped silently.
    AudioManager* const manager = AudioManager::instance.Get();
    if (!manager) return;
    // Level 1 equals the manager's starting level, so a sounding channel refuses this effect only
    // after one of a higher level was started.
    stopPrev ? manager->PlayEffectStopPrev(name, volume, channel, 1)
             : manager->PlayEffect(name, volume);
}

}  // namespace tarvo

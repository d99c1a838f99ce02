#include "framework/audio/play_sound.h"

#include "engine/reflect/class.h"
#include "framework/audio/audio_manager.h"

namespace tarvo {

void Describe(Enum<PlaySound::Trigger>& e) {
    e.Values({"OnClick", "OnEnable", "OnDisable", "OnDown"});
}

void PlaySound::Describe(Class<PlaySound>& c) {
    using Self = PlaySound;
    c.Base<Component>()
        .Field("audioClipFilter", &Self::audioClipFilter)
        .Field("audioClip", &Self::audioClip)
        .Field("audioClipDisabledFilter", &Self::audioClipDisabledFilter)
        .Field("audioClipDisabled", &Self::audioClipDisabled)
        .Field("trigger", &Self::trigger)
        .Field("volume", &Self::volume)
        .Field("stopPrev", &Self::stopPrev)
        .Field("channel", &Self::channel)
        .Method("Play", &Self::Play)
        .Method("OnPointerClick", &Self::OnPointerClick)
        .Method("OnPointerDown", &Self::OnPointerDown);
}

template <class Handler>
void PlaySound::PassOn(void (Handler::*handle)(PointerEvent&), PointerEvent& event) const {
    const Transform* const parent = GetTransform().Parent();
    if (!parent || !shouldDispatch) return;
    SendEvent(FindHandler<Handler>(parent->GetSceneObject()), handle, event);
}

void PlaySound::OnPointerClick(PointerEvent& event) {
    if (trigger == Trigger::OnClick) {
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
    shouldDispatch = object.GetComponents<IPointerClickHandler>().size() <= 1;
    if (!closeAnim) return;
    closeAnim->onClosePlay = [self = Ref(this)] {
        if (self) self->PlayOn(Trigger::OnDisable);
    };
}

void PlaySound::OnDisable() {
    if (!closeAnim) PlayOn(Trigger::OnDisable);
}

void PlaySound::PlayOn(Trigger occasion) const {
    if (trigger == occasion) Play();
}

void PlaySound::PlayClip(const std::string& name) const {
    AudioManager* const manager = AudioManager::instance.Get();
    if (!manager) return;
    stopPrev ? manager->PlayEffectStopPrev(name, volume, channel, 1)
             : manager->PlayEffect(name, volume);
}

}  // namespace tarvo

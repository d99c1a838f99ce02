// Plays a sound effect when its object is clicked, pressed, enabled or disabled. Unless the object
// handles clicks itself, pointer events go on to the handlers above it, as they would without this.
#pragma once

#include "engine/ui/controls/button.h"
#include "framework/ui/controls/mediator.h"

namespace tarvo {

class PlaySound final : public Component, public IPointerClickHandler, public IPointerDownHandler {
public:
    // On a window, OnDisable sounds when the close animation starts.
    enum class Trigger { OnClick, OnEnable, OnDisable, OnDown };

    static void Describe(Class<PlaySound>& c);

    // Whatever the trigger is.
    void Play() const { PlayClip(audioClip); }

    void OnPointerClick(PointerEvent& event) override;
    void OnPointerDown(PointerEvent& event) override;

    void OnCreate() override;
    void OnEnable() override { PlayOn(Trigger::OnEnable); }
    void OnDisable() override;

    std::string audioClip = "sound_ui_onclick";
    // If set, for a click on a button that is not interactable.
    std::string audioClipDisabled;
    // For editors; they have no effect.
    std::string audioClipFilter;
    std::string audioClipDisabledFilter;
    Trigger trigger = Trigger::OnClick;
    float volume = 1;
    // Plays on `channel`, cutting off what that is playing.
    bool stopPrev = false;
    int channel = 1;

private:
    void PlayOn(Trigger occasion) const;
    void PlayClip(const std::string& name) const;
    template <class Handler>
    void PassOn(void (Handler::*handle)(PointerEvent&), PointerEvent& event) const;

    Ref<Button> btn;
    bool shouldDispatch = true;
    Ref<MediatorCloseAnim> closeAnim;
};

void Describe(Enum<PlaySound::Trigger>& e);

}  // namespace tarvo

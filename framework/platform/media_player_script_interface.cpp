#include "framework/platform/media_player_script_interface.h"

#include "engine/reflect/class.h"

namespace tarvo {

void MediaPlayerScriptInterface::Describe(Class<MediaPlayerScriptInterface>& c) {
    c.Base<Component>()
        .Field("ctrl", &MediaPlayerScriptInterface::ctrl)
        .Method("Play", &MediaPlayerScriptInterface::Play);
}

void MediaPlayerScriptInterface::Play(Action<> finishCallBack) {
    if (!ctrl) throw Error("\"" + Name() + "\" has no video player as its ctrl");
    ctrl->onEnd = std::move(finishCallBack);
    if (ctrl->State() != VideoState::NotReady) return ctrl->Play();
    ctrl->onReady = [player = ctrl] { player->Play(); };
}

}  // namespace tarvo

#include "framework/platform/media_player_script_interface.h"

#include "engine/reflect/class.h"

namespace tarvo {

void MediaPlayerScriptInterface::Describe(Class<MediaPlayerScriptInterface>& c) {
    c.Base<Component>()
        .Summary("Plays a video for a script, whether or not its player is ready yet.")
        .Field("ctrl", &MediaPlayerScriptInterface::ctrl, "the video player that it drives")
        .Method("Play", &MediaPlayerScriptInterface::Play,
                "starts the video, or starts it once it is ready; the function given runs when it "
                "ends, in place of any given before");
}

void MediaPlayerScriptInterface::Play(Action<> finishCallBack) {
    if (!ctrl) throw Error("\"" + Name() + "\" has no video player as its ctrl");
    ctrl->onEnd = std::move(finishCallBack);
    if (ctrl->State() != VideoState::NotReady) return ctrl->Play();
    ctrl->onReady = [player = ctrl] { player->Play(); };
}

}  // namespace tarvo

// Plays a video for a script, whether or not its player is ready yet.
#pragma once

#include "engine/video/video_player.h"
#include "framework/core/prelude.h"

namespace tarvo {

class MediaPlayerScriptInterface final : public Component {
public:
    static void Describe(Class<MediaPlayerScriptInterface>& c);

    // Replaces the player's end callback.
    void Play(Action<> finishCallBack);

    Ref<VideoPlayer> ctrl;
};

}  // namespace tarvo

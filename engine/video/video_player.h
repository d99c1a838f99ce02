// Plays a video's pictures into a texture, on the unscaled clock. It plays no sound.
#pragma once

#include "engine/content/texture.h"
#include "engine/scene/component.h"
#include "engine/video/theora_stream.h"

namespace tarvo::engine {

class RawImage;

// An ".ogv" file. It is decoded as it plays.
class VideoClip final : public Asset {
public:
    static void Describe(Class<VideoClip>& c);

    explicit VideoClip(std::shared_ptr<const Bytes> bytes) : file(std::move(bytes)) {}

    std::shared_ptr<const Bytes> file;

private:
    void OnDestroy() override { file.reset(); }
};

enum class VideoState { NotReady, Ready, Playing, Paused, Ended, Failed };
void Describe(Enum<VideoState>& e);

class VideoPlayer final : public Component {
public:
    static void Describe(Class<VideoPlayer>& c);

    // The player gets ready in its next update, and then shows the first frame.
    void SetClip(std::shared_ptr<VideoClip> clip);
    VideoState State() const { return state_; }

    // From where it was paused, else from the start. An Error unless the player has been ready.
    void Play();
    void Pause();

    void OnUpdate() override;
    void OnDestroy() override { SetClip(nullptr); }

    // If set, it is given the texture.
    Ref<RawImage> target;
    bool loop = false;

    Action<> onReady;
    Action<> onEnd;
    // A video that fails is logged, and does not end.
    Action<> onError;

private:
    void Rewind();
    // False once the last frame has had its time.
    bool Advance(double seconds);

    std::shared_ptr<VideoClip> clip_;
    VideoState state_ = VideoState::NotReady;
    std::unique_ptr<TheoraStream> stream_;
    std::shared_ptr<Texture> texture_;
    // How far the clock is beyond the frame that is shown, in frames.
    double ahead_ = 0;
};

}  // namespace tarvo::engine

/*
 * Loads .ogv files as clips and plays them into a texture, driven by the update of the player.
 * OnUpdate opens a new clip through Rewind, which decodes and shows the first frame, and while
 * playing hands the elapsed time to Advance. Errors from the stream during an update end in the
 * Failed state, which only SetClip leaves.
 */
#include "engine/video/video_player.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/content/asset_format.h"
#include "engine/reflect/class.h"
#include "engine/scene/time.h"
#include "engine/ui/image.h"

namespace tarvo::engine {
namespace {

// Every frame depends on the one before, so after a stall the video slows down instead of skipping.
constexpr double kMostFramesAtOnce = 8;

PreparedAsset PrepareVideo(AssetFile file) {
    const auto bytes = std::make_shared<const Bytes>(std::move(file.bytes));
    // Reading the headers here makes a file that is no playable Theora video fail while it is
    // prepared, not when a player first opens it. The stream itself is then thrown away.
    const TheoraStream checked(bytes);
    return PreparedSingle([bytes] { return std::make_shared<VideoClip>(bytes); });
}

}  // namespace

void VideoClip::Describe(Class<VideoClip>& c) {
    c.Base<Asset>().Summary("A video from an .ogv file, decoded as it plays.").OnRegister([] {
        RegisterAssetFormat(".ogv", &PrepareVideo);
    });
}

void Describe(Enum<VideoState>& e) {
    e.Summary(
         "Where a video player is: getting ready, ready, playing, paused, at the end, or "
         "failed.")
        .Values({"NotReady", "Ready", "Playing", "Paused", "Ended", "Failed"});
}

void VideoPlayer::Describe(Class<VideoPlayer>& c) {
    c.Base<Component>()
        .Summary("Plays a video's pictures into a texture, on the unscaled clock, without sound.")
        .Property(
            "clip", [](VideoPlayer& self) { return self.clip_; }, &VideoPlayer::SetClip,
            "the video; the player gets ready in its next update and shows the first frame")
        .Field("target", &VideoPlayer::target, "a raw image that is given the texture, or nil")
        .Field("loop", &VideoPlayer::loop, "whether it starts over at the end")
        .Property("state", &VideoPlayer::State, "where it is")
        .Property(
            "texture", [](VideoPlayer& self) { return self.texture_; },
            "the texture of the video's size into which each frame is drawn; nil until the "
            "player is ready, and again once its clip is set anew")
        .Callback("onReady", &VideoPlayer::onReady, "runs when it is ready to play")
        .Callback("onEnd", &VideoPlayer::onEnd, "runs when the last frame has had its time")
        .Callback("onError", &VideoPlayer::onError,
                  "runs with the message when the video cannot be played")
        .Method("Play", &VideoPlayer::Play,
                "plays from where it was paused, else from the start; an error before it is ready")
        .Method("Pause", &VideoPlayer::Pause, "holds the picture where it is");
}

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> clip) {
    clip_ = std::move(clip);
    // NotReady together with a clip is what makes the next OnUpdate call Rewind; without a clip
    // the player simply stays NotReady.
    state_ = VideoState::NotReady;
    stream_.reset();
    texture_.reset();
}

void VideoPlayer::Play() {
    if (state_ == VideoState::NotReady) throw Error("the video is not ready");
    if (state_ == VideoState::Failed) throw Error("the video has failed");
    if (state_ == VideoState::Ended) Rewind();
    state_ = VideoState::Playing;
}

void VideoPlayer::Pause() {
    if (state_ == VideoState::Playing) state_ = VideoState::Paused;
}

void VideoPlayer::Rewind() {
    if (!IsAlive(clip_)) throw Error("its clip has been unloaded");
    // A stream cannot go back, so starting over opens a new one on the same shared bytes. An
    // unloaded clip has let go of them, hence the check before.
    stream_ = std::make_unique<TheoraStream>(clip_->file);
    if (!stream_->DecodeNext()) throw Error("the video has no frames");
    // A texture that is still alive is kept, so whoever holds it goes on seeing the video after a
    // loop or a replay.
    if (!IsAlive(texture_))
        texture_ = std::make_shared<Texture>(Picture(stream_->Width(), stream_->Height()));
    stream_->CopyFrame(texture_->EditPicture());
    ahead_ = 0;
    if (target) target->SetTexture(texture_);
}

bool VideoPlayer::Advance(double seconds) {
    // At 30 frames a second, 0.1 seconds add 3: three frames are decoded and only the last is
    // copied. A stall of 0.5 seconds would add 15 and is cut to 8.
    ahead_ = std::min(ahead_ + seconds * stream_->FramesPerSecond(), kMostFramesAtOnce);
    if (ahead_ < 1) return true;
    bool goesOn = true;
    // The end shows only when a frame beyond the last is due, so the last one keeps its full time.
    for (; ahead_ >= 1 && goesOn; --ahead_) goesOn = stream_->DecodeNext();
    if (IsAlive(texture_)) stream_->CopyFrame(texture_->EditPicture());
    if (!goesOn && loop) Rewind();
    return goesOn || loop;
}

void VideoPlayer::OnUpdate() {
    const VideoState before = state_;
    try {
        if (state_ == VideoState::NotReady && clip_) {
            Rewind();
            state_ = VideoState::Ready;
        } else if (state_ == VideoState::Playing && !Advance(Time::UnscaledDeltaTime())) {
            state_ = VideoState::Ended;
        }
    } catch (const Error& failure) {
        Log::Error("cannot play " + clip_->name + ": " + failure.what());
        state_ = VideoState::Failed;
    }
    // Callbacks run after the new state is set, so onReady may call Play, and outside the try, so
    // an Error from a handler is not taken for a failed video. A video that loops never gets to
    // onEnd.
    if (state_ == before) return;
    (state_ == VideoState::Ready ? onReady : state_ == VideoState::Ended ? onEnd : onError)();
}

}  // namespace tarvo::engine

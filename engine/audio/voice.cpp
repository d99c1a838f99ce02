/*
 * Plays a sound by passing eight quarter-second buffers around an OpenAL source. The constructor
 * fills and queues them; Refill then takes back the buffers that were heard and has Enqueue fill
 * them again from the reader. Once the reader runs out, exhausted_ stops further filling, and when
 * the queue has drained Release gives the source back. A source_ of 0 turns the other calls into
 * no-ops.
 */
#include "engine/audio/voice.h"

#include <AL/al.h>
#include <AL/alext.h>

#include "engine/audio/sound_device.h"
#include "engine/base/log.h"
#include "engine/base/math.h"

namespace tarvo::engine {
namespace {

std::int64_t FrameAt(const Sound& sound, double seconds, bool loop) {
    // A start at 7.5 seconds in a loop of 2 begins at 1.5; without the loop it is clamped to the
    // end.
    if (loop) seconds = std::fmod(seconds, sound.Seconds());
    return std::llround(Clamp<double>(seconds * sound.rate, 0, sound.frameCount));
}

}  // namespace

Voice::Voice(std::shared_ptr<const Sound> sound, const Options& options)
    : reader_(std::move(sound)), loop_(options.loop) {
    SoundDevice::Get().Add(*this);
    alGenSources(1, &source_);
    if (!source_) {
        Log::Warning("Too many sounds at once: one is left out");
        return;
    }
    alGenBuffers(kBuffers, buffers_.data());
    alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    SetVolume(options.volume);
    SetPitch(options.pitch);

    queueStart_ = FrameAt(reader_.GetSound(), options.startSeconds, loop_);
    if (queueStart_ > 0) reader_.Seek(queueStart_);
    // A sound of 0.6 seconds fills three buffers; the other five are never queued.
    for (const unsigned buffer : buffers_) Enqueue(buffer);
    alSourcePlay(source_);
}

Voice::~Voice() {
    SoundDevice* const device = SoundDevice::IfOpen();
    if (!device) return;
    Release();
    device->Remove(*this);
}

bool Voice::IsPlaying() const {
    // A source that ran dry before the sound was exhausted still counts as playing, since Refill
    // starts it again.
    return source_ && (!exhausted_ || Query(AL_SOURCE_STATE) == AL_PLAYING);
}

double Voice::Seconds() const {
    if (!IsPlaying()) return 0;
    const Sound& sound = reader_.GetSound();
    // OpenAL counts the offset from the oldest queued buffer, so queueStart_ is added. In a loop
    // of 88200 frames, 99225 + 2205 gives frame 13230.
    const std::int64_t frame = (queueStart_ + Query(AL_SAMPLE_OFFSET)) % sound.frameCount;
    return static_cast<double>(frame) / sound.rate;
}

void Voice::SetVolume(float volume) {
    if (source_) alSourcef(source_, AL_GAIN, Clamp01(volume));
}

void Voice::SetPitch(float pitch) {
    // At pitch 8 the two queued seconds last a quarter of a second, so a higher bound leaves less
    // time between refills.
    if (source_) alSourcef(source_, AL_PITCH, Clamp(pitch, kLowestPitch, kHighestPitch));
}

void Voice::Refill() {
    if (!source_) return;
    const bool ranDry = Query(AL_SOURCE_STATE) != AL_PLAYING;
    for (int heard = Query(AL_BUFFERS_PROCESSED); heard > 0; --heard) {
        unsigned buffer = 0;
        int bytes = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        alGetBufferi(buffer, AL_SIZE, &bytes);
        // Must be measured before Enqueue overwrites the buffer; the last one may be short.
        queueStart_ += bytes / sizeof(StereoFrame);
        Enqueue(buffer);
    }
    if (!ranDry) return;
    if (Query(AL_BUFFERS_QUEUED) == 0) return Release();
    alSourcePlay(source_);
}

int Voice::Query(int property) const {
    int value = 0;
    alGetSourcei(source_, property, &value);
    return value;
}

void Voice::Enqueue(unsigned buffer) {
    if (exhausted_) return;
    // Shared by every voice, so voices must be filled from one thread. alBufferData copies the
    // samples, which frees it for the next.
    static std::array<StereoFrame, Sound::kHighestRate / kBuffersPerSecond> scratch;
    const int rate = reader_.GetSound().rate;
    const std::span<StereoFrame> frames = std::span(scratch).first(rate / kBuffersPerSecond);

    std::size_t filled = reader_.Read(frames);
    // Fills across the seam, as often as a very short loop needs; a read of nothing after the
    // rewind ends it.
    while (loop_ && filled < frames.size()) {
        reader_.Seek(0);
        const std::size_t more = reader_.Read(frames.subspan(filled));
        if (more == 0) break;
        filled += more;
    }
    exhausted_ = filled < frames.size();
    if (filled == 0) return;
    alBufferData(buffer, AL_FORMAT_STEREO16, frames.data(), filled * sizeof(StereoFrame), rate);
    alSourceQueueBuffers(source_, 1, &buffer);
}

void Voice::Release() {
    if (!source_) return;
    // The source goes first, because OpenAL refuses to delete a buffer that is still queued.
    alDeleteSources(1, &source_);
    alDeleteBuffers(kBuffers, buffers_.data());
    source_ = 0;
}

}  // namespace tarvo::engine

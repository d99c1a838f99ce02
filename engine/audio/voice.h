// One sounding of a sound. It keeps two seconds of samples queued on the device, so its memory is
// the same for a click and for a symphony, and a slow frame is not heard.
#pragma once

#include <array>

#include "engine/audio/sound.h"

namespace tarvo::engine {

class Voice {
public:
    static constexpr float kLowestPitch = 0.01f;
    static constexpr float kHighestPitch = 8;

    struct Options {
        double startSeconds = 0;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
    };

    // Starts at once. If the device has no room for it, that is logged and it never plays.
    Voice(std::shared_ptr<const Sound> sound, const Options& options);
    Voice(const Voice&) = delete;
    ~Voice();

    bool IsPlaying() const;
    double Seconds() const;
    void SetVolume(float volume);
    void SetPitch(float pitch);

    // Replaces what has been heard with what comes next, and gives the device's source back after
    // the last of it.
    void Refill();

private:
    static constexpr int kBuffers = 8;
    static constexpr int kBuffersPerSecond = 4;

    int Query(int property) const;
    void Enqueue(unsigned buffer);
    void Release();

    SoundReader reader_;
    // 0 once it has ended.
    unsigned source_ = 0;
    std::array<unsigned, kBuffers> buffers_{};
    // Where the oldest queued buffer begins, counted on through the loops.
    std::int64_t queueStart_ = 0;
    bool loop_;
    bool exhausted_ = false;
};

}  // namespace tarvo::engine

// The samples behind a clip, and the reading of them. A short sound is decoded once; a long one
// keeps its file and is decoded piece by piece by each reader.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/base/bytes.h"

namespace tarvo::engine {

struct StereoFrame {
    std::int16_t left = 0;
    std::int16_t right = 0;
};

struct Sound {
    static constexpr int kLowestRate = 1'000;
    static constexpr int kHighestRate = 192'000;
    static constexpr int kLongestDecodedSeconds = 5;

    // An Error for what is no mono or stereo sound. Safe on any thread.
    static std::shared_ptr<const Sound> FromFile(Bytes file);
    // Samples run from -1 to 1.
    static std::shared_ptr<const Sound> FromMono(std::span<const float> samples, int rate);

    bool IsStreamed() const { return !file.empty(); }
    double Seconds() const { return static_cast<double>(frameCount) / rate; }

    int rate = 0;
    std::int64_t frameCount = 0;
    std::vector<StereoFrame> decoded;
    Bytes file;
};

class SoundReader {
public:
    explicit SoundReader(std::shared_ptr<const Sound> sound);
    ~SoundReader();

    const Sound& GetSound() const { return *sound_; }

    // The frame lies within the sound, or at its end.
    void Seek(std::int64_t frame);
    // Gives the number of frames read, which is short at the end and where the file is damaged.
    std::size_t Read(std::span<StereoFrame> frames);

private:
    friend struct Sound;
    class Decoder;

    std::shared_ptr<const Sound> sound_;
    std::unique_ptr<Decoder> decoder_;
    std::size_t next_ = 0;
};

}  // namespace tarvo::engine

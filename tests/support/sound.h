// Sound files of one pure tone each, and an ear that tells how loud a tone is in the mix.
#pragma once

#include <string>
#include <vector>

#include "engine/base/event.h"

namespace tarvo {

enum class SoundFormat { Wav, Ogg };

// The bytes of a mono file.
std::string ToneFile(double hertz, double seconds, SoundFormat format = SoundFormat::Wav);

class Ear {
public:
    Ear();
    Ear(const Ear&) = delete;
    ~Ear();

    // In the last 1/32 of a second, as a multiple of a tone file's own loudness. Tones that are
    // multiples of 32 Hz do not disturb each other.
    double Loudness(double hertz) const;

private:
    std::vector<float> heard_;
    engine::ListenerId listener_;
};

}  // namespace tarvo

/*
 * Writes sine tones with libsndfile, and measures one frequency in the engine's mix. Ear listens
 * from construction to destruction and keeps the latest window of samples, which Loudness compares
 * with a turning unit vector.
 */
#include "tests/support/sound.h"

#include <sndfile.h>

#include <complex>

#include "engine/audio/audio.h"
#include "engine/base/c_handle.h"
#include "engine/base/files.h"
#include "tests/support/fixture.h"

namespace tarvo {
namespace {

constexpr double kAmplitude = 0.25;
constexpr double kTurn = 2 * std::numbers::pi;
constexpr int kWindow = Audio::kMixRate / 32;

}  // namespace

std::string ToneFile(double hertz, double seconds, SoundFormat format) {
    constexpr int kRate = 32'000;
    const TempFolder folder;
    const std::string path = folder.Path("tone");
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = format == SoundFormat::Wav ? SF_FORMAT_WAV | SF_FORMAT_PCM_16
                                             : SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    CHandle<SNDFILE, sf_close> file(sf_open(path.c_str(), SFM_WRITE, &info));
    std::vector<float> second(kRate);
    // One second is written over and over, so the joins are smooth for whole hertz only.
    for (int i = 0; i < kRate; ++i) second[i] = kAmplitude * std::sin(kTurn * hertz * i / kRate);
    for (double left = seconds; left > 0; --left) {
        // 5.5 seconds make five full writes and one of 16,000 samples.
        sf_writef_float(file.get(), second.data(), std::lround(std::min(left, 1.0) * kRate));
    }
    file.reset();
    return std::string(AsText(ReadFile(path)));
}

// Starts as a full window of silence, so there is always enough to cut back to.
Ear::Ear() : heard_(kWindow) {
    listener_ = Audio::OnRendered().Add([this](std::span<const float> mix) {
        for (std::size_t i = 0; i < mix.size(); i += 2) heard_.push_back(mix[i]);
        heard_.erase(heard_.begin(), heard_.end() - kWindow);
    });
}

Ear::~Ear() { Audio::OnRendered().Remove(listener_); }

double Ear::Loudness(double hertz) const {
    std::complex<double> sum;
    for (int i = 0; i < kWindow; ++i) {
        sum += std::polar(1.0, kTurn * hertz * i / Audio::kMixRate) * double{heard_[i]};
    }
    // A tone of amplitude 0.25 sums to 0.125 a sample; doubled and divided by kAmplitude, that is
    // 1.
    return std::abs(sum) * 2 / kWindow / kAmplitude;
}

}  // namespace tarvo

/*
 * Turns sound files and float samples into a Sound, and reads one back as 16-bit stereo frames.
 * FromFile decodes a short file completely and keeps a longer one as its bytes. SoundReader hides
 * the difference: it copies from the decoded frames, or runs a Decoder of its own over the shared
 * bytes, so each reader has its own position. Bad input throws an Error while a sound or decoder
 * is made; later failures show only as fewer frames read.
 */
#include "engine/audio/sound.h"

#include <fmt/core.h>
#include <ogg/ogg.h>
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <mutex>

#include "engine/base/c_handle.h"
#include "engine/base/error.h"
#include "engine/base/math.h"
#include "engine/base/scope_exit.h"

namespace tarvo::engine {
namespace {

std::int16_t Quantize(float sample) {
    // Converting NaN to an integer is undefined, and clamping would not reliably remove it.
    if (std::isnan(sample)) return 0;
    // 0.5 becomes 16384 and -1 becomes -32768, but 1 would be 32768, one more than 16 bits hold,
    // so it is clamped to 32767.
    return static_cast<std::int16_t>(Clamp(sample * 32768, -32768.0f, 32767.0f));
}

void CheckRate(int rate) {
    if (rate >= Sound::kLowestRate && rate <= Sound::kHighestRate) return;
    throw Error(fmt::format("a sample rate of {} is not within {} to {}", rate, Sound::kLowestRate,
                            Sound::kHighestRate));
}

// libsndfile leaks its Vorbis state when it gives up inside the headers, so it is given only files
// whose pages are whole up to the first one with samples.
void CheckOggHeaders(ByteView file) {
    constexpr std::size_t kChunk = 8192;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    const ScopeExit clear([&] { ogg_sync_clear(&sync); });
    for (;;) {
        ogg_page page;
        // Positive is the size of a whole page, 0 asks for more data, and negative means that
        // bytes were skipped to find a page. The last counts as damage here, as does needing more
        // when the file is used up.
        const long found = ogg_sync_pageseek(&sync, &page);
        if (found > 0) {
            // Header pages have position 0, and a page on which no packet ends has -1, so a
            // positive one is the first with samples.
            if (ogg_page_granulepos(&page) > 0) return;
        } else if (found == 0 && !file.empty()) {
            const std::size_t count = std::min(file.size(), kChunk);
            std::copy_n(file.begin(), count, ogg_sync_buffer(&sync, count));
            ogg_sync_wrote(&sync, count);
            file = file.subspan(count);
        } else {
            throw Error("the sound file is cut short or damaged");
        }
    }
}

// A file in memory, as libsndfile reads one.
struct MemoryFile {
    static MemoryFile& Of(void* user) { return *static_cast<MemoryFile*>(user); }
    static sf_count_t Length(void* user) { return std::ssize(Of(user).bytes); }
    static sf_count_t Tell(void* user) { return Of(user).at; }

    static sf_count_t Seek(sf_count_t offset, int whence, void* user) {
        const sf_count_t length = Length(user);
        const sf_count_t from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? Tell(user) : length;
        // The offset is clamped so that the position stays within 0 to length, which Read needs
        // for its count. With length 100 and position 90, seeking 20 onwards stops at 100.
        return Of(user).at = from + std::clamp(offset, -from, length - from);
    }

    static sf_count_t Read(void* into, sf_count_t wanted, void* user) {
        MemoryFile& file = Of(user);
        const sf_count_t count = std::clamp<sf_count_t>(wanted, 0, Length(user) - file.at);
        std::copy_n(file.bytes.begin() + file.at, count, static_cast<std::uint8_t*>(into));
        file.at += count;
        return count;
    }

    ByteView bytes;
    sf_count_t at = 0;
};

}  // namespace

class SoundReader::Decoder {
public:
    // Only views the bytes, which must outlive the decoder. The library keeps the address of
    // memory_ as its user pointer, so a decoder must not be moved either.
    explicit Decoder(ByteView bytes) : memory_{bytes} {
        // Opening reports its failure through a global of the library.
        static std::mutex opening;
        // Held to the end of the constructor, so that sf_strerror below reports this failure and
        // not that of another thread's opening.
        const std::lock_guard lock(opening);
        SF_VIRTUAL_IO io{&MemoryFile::Length, &MemoryFile::Seek, &MemoryFile::Read, nullptr,
                         &MemoryFile::Tell};
        file_.reset(sf_open_virtual(&io, SFM_READ, &info_, &memory_));
        if (!file_) throw Error(fmt::format("not a sound file: {}", sf_strerror(nullptr)));
        if (info_.channels > 2) throw Error("a sound must be mono or stereo");
        CheckRate(info_.samplerate);
    }

    const SF_INFO& Info() const { return info_; }
    // After a failed seek, Read gives nothing until a later seek succeeds, rather than frames from
    // the wrong place.
    void Seek(std::int64_t frame) { lost_ = sf_seek(file_.get(), frame, SEEK_SET) < 0; }

    // By way of floats, because a lossy decoder overshoots and its own integers would wrap.
    std::size_t Read(std::span<StereoFrame> frames) {
        constexpr std::size_t kBatch = 1024;
        std::array<float, 2 * kBatch> samples;
        std::size_t done = 0;
        while (!lost_ && done < frames.size()) {
            const sf_count_t count =
                sf_readf_float(file_.get(), samples.data(), std::min(kBatch, frames.size() - done));
            if (count <= 0) break;
            for (sf_count_t i = 0; i < count; ++i) {
                const float* const frame = &samples[i * info_.channels];
                // With one channel the second index is 0 as well, so mono goes to both sides.
                frames[done++] = {Quantize(frame[0]), Quantize(frame[info_.channels - 1])};
            }
        }
        return done;
    }

private:
    MemoryFile memory_;
    SF_INFO info_{};
    // Declared after memory_ and so closed before it goes, as the library may still use it until
    // then.
    CHandle<SNDFILE, sf_close> file_;
    bool lost_ = false;
};

std::shared_ptr<const Sound> Sound::FromFile(Bytes file) {
    if (AsText(file).starts_with("OggS")) CheckOggHeaders(file);
    auto sound = std::make_shared<Sound>();
    {
        // The enclosing block ends the decoder, which views the file's bytes, before they are
        // moved into the sound below.
        SoundReader::Decoder decoder(file);
        sound->rate = decoder.Info().samplerate;
        sound->frameCount = decoder.Info().frames;
        if (sound->frameCount == SF_COUNT_MAX) throw Error("the sound file is cut short");
        if (sound->Seconds() <= kLongestDecodedSeconds) {
            // A negative count would turn into a huge size.
            sound->decoded.resize(std::max<std::int64_t>(sound->frameCount, 0));
            // Trimmed to what could be read, and frameCount follows: if 1000 frames are announced
            // and 900 decode, the sound has 900.
            sound->decoded.resize(decoder.Read(sound->decoded));
            sound->frameCount = std::ssize(sound->decoded);
        }
    }
    if (sound->frameCount == 0) throw Error("the sound file has no samples");
    // Nothing decoded but a count above 0 means that the sound was too long to decode, so its
    // bytes are kept for streaming.
    if (sound->decoded.empty()) sound->file = std::move(file);
    return sound;
}

std::shared_ptr<const Sound> Sound::FromMono(std::span<const float> samples, int rate) {
    CheckRate(rate);
    if (samples.empty()) throw Error("a sound needs at least one sample");
    auto sound = std::make_shared<Sound>();
    sound->rate = rate;
    sound->frameCount = std::ssize(samples);
    sound->decoded.reserve(samples.size());
    for (const float sample : samples) {
        sound->decoded.push_back({Quantize(sample), Quantize(sample)});
    }
    return sound;
}

SoundReader::SoundReader(std::shared_ptr<const Sound> sound) : sound_(std::move(sound)) {
    // The decoder views the bytes inside the sound, which sound_ keeps alive.
    if (sound_->IsStreamed()) decoder_ = std::make_unique<Decoder>(sound_->file);
}

// Defined here because Decoder, which decoder_ deletes, is complete only in this file.
SoundReader::~SoundReader() = default;

void SoundReader::Seek(std::int64_t frame) {
    if (decoder_) return decoder_->Seek(frame);
    // Must lie within 0 to the number of decoded frames, as Read subtracts it from that size.
    next_ = frame;
}

std::size_t SoundReader::Read(std::span<StereoFrame> frames) {
    if (decoder_) return decoder_->Read(frames);
    // At 90 of 100 frames, a request for 20 gives 10, and the next one gives 0, which marks the
    // end.
    const std::size_t count = std::min(frames.size(), sound_->decoded.size() - next_);
    std::copy_n(sound_->decoded.begin() + next_, count, frames.begin());
    next_ += count;
    return count;
}

}  // namespace tarvo::engine

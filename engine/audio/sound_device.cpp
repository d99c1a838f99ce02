#include "engine/audio/sound_device.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alc.h>
#include <AL/alext.h>
#include <dlfcn.h>

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/audio/voice.h"
#include "engine/base/c_handle.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/base/threads.h"
#include "engine/scene/app.h"
#include "engine/scene/frame.h"
#include "engine/scene/time.h"

namespace tarvo::engine {
namespace {

// Short enough that no voice runs dry within it, at any pitch.
constexpr int kFramesPerRender = Audio::kMixRate / 10;
// A process that was suspended does not mix the hours that it missed.
constexpr double kLongestCatchUpSeconds = 60;

// clang-format off
constexpr ALCint kMemoryFormat[] = {
    ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
    ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
    ALC_FREQUENCY, Audio::kMixRate,
    ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
    0};
// clang-format on

// With no sound card, ALSA's library prints its own errors while OpenAL opens the device, ahead of
// the one clear line that follows. This is the library that OpenAL loads by the same name, so its
// printer is silent while the device opens and its default printer is back afterwards. Where there
// is no ALSA, there is nothing to silence.
class QuietAlsa {
public:
    QuietAlsa() {
        library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library_) return;
        setHandler_ = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler"));
        if (setHandler_) setHandler_(&Silent);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    ~QuietAlsa() {
        if (setHandler_) setHandler_(nullptr);
        if (library_) dlclose(library_);
    }

private:
    using Handler = void (*)(const char* file, int line, const char* function, int error,
                             const char* format, ...);
    using SetHandler = int (*)(Handler);

    static void Silent(const char*, int, const char*, int, const char*, ...) {}

    void* library_ = nullptr;
    SetHandler setHandler_ = nullptr;
};

ALCdevice* OpenSystemDevice() {
    const QuietAlsa quiet;
    return alcOpenDevice(nullptr);
}

}  // namespace

struct SoundDevice::Handles {
    bool Open(ALCdevice* opened, const ALCint* attributes) {
        context.reset();
        device.reset(opened);
        if (device) context.reset(alcCreateContext(device.get(), attributes));
        return context && alcMakeContextCurrent(context.get());
    }

    CHandle<ALCdevice, alcCloseDevice> device;
    CHandle<ALCcontext, alcDestroyContext> context;
};

SoundDevice& SoundDevice::Get() {
    if (!open_) open_ = new SoundDevice;
    return *open_;
}

SoundDevice::SoundDevice() : handles_(std::make_unique<Handles>()) {
    // The mixer starts its threads here; they leave the signals that stop a script to the main
    // thread, as ours do.
    const TerminationSignalsBlocked blocked;
    inMemory_ = App::isHeadless || !handles_->Open(OpenSystemDevice(), nullptr);
    if (inMemory_ && !App::isHeadless) Log::Warning("There is no sound device: nothing is heard");
    if (inMemory_ && !handles_->Open(alcLoopbackOpenDeviceSOFT(nullptr), kMemoryFormat)) {
        throw Error("the sound mixer cannot start");
    }
    if (Audio::IsPaused()) SetPaused(true);
    onPresent_ = Frame::Listen(FramePhase::Present, [this] { Advance(); });
    onShutdown_ = Frame::Listen(FramePhase::Shutdown, [] { delete std::exchange(open_, nullptr); });
}

SoundDevice::~SoundDevice() {
    Frame::Unlisten(FramePhase::Present, onPresent_);
    Frame::Unlisten(FramePhase::Shutdown, onShutdown_);
    alcMakeContextCurrent(nullptr);
}

void SoundDevice::SetPaused(bool paused) {
    if (inMemory_) return;
    (paused ? alcDevicePauseSOFT : alcDeviceResumeSOFT)(handles_->device.get());
}

void SoundDevice::Advance() {
    if (!inMemory_) return RefillVoices();
    if (voices_.empty() && Audio::OnRendered().IsEmpty()) return;
    RenderInMemory(std::min<double>(Time::UnscaledDeltaTime(), kLongestCatchUpSeconds));
}

void SoundDevice::RenderInMemory(double seconds) {
    framesDue_ += seconds * Audio::kMixRate;
    while (framesDue_ >= 1) {
        const int frames = static_cast<int>(std::min<double>(framesDue_, kFramesPerRender));
        framesDue_ -= frames;
        mix_.assign(2 * frames, 0);
        if (!Audio::IsPaused()) alcRenderSamplesSOFT(handles_->device.get(), mix_.data(), frames);
        RefillVoices();
        Audio::OnRendered()(mix_);
    }
}

void SoundDevice::RefillVoices() {
    for (Voice* voice : voices_) voice->Refill();
}

}  // namespace tarvo::engine

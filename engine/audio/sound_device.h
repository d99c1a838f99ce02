// The open OpenAL device, real or rendering into memory. Once a frame it tops up every voice.
#pragma once

#include <vector>

#include "engine/base/event.h"

namespace tarvo::engine {

class Voice;

class SoundDevice {
public:
    // Opens it on first use; it closes when the engine shuts down.
    static SoundDevice& Get();
    static SoundDevice* IfOpen() { return open_; }

    SoundDevice(const SoundDevice&) = delete;

    void SetPaused(bool paused);
    void Add(Voice& voice) { voices_.push_back(&voice); }
    void Remove(Voice& voice) { std::erase(voices_, &voice); }

private:
    struct Handles;

    SoundDevice();
    ~SoundDevice();

    void Advance();
    void RenderInMemory(double seconds);
    void RefillVoices();

    static inline SoundDevice* open_ = nullptr;

    std::unique_ptr<Handles> handles_;
    std::vector<Voice*> voices_;
    std::vector<float> mix_;
    // Frames that the clock has passed and that are not rendered yet: less than one.
    double framesDue_ = 0;
    bool inMemory_ = false;
    ListenerId onPresent_ = 0;
    ListenerId onShutdown_ = 0;
};

}  // namespace tarvo::engine

// A desktop has no motor, so it says in the log what a hand would have felt.
#pragma once

#include "engine/ports/haptics.h"
#include "framework/core/prelude.h"

namespace tarvo {

class DesktopHaptics final : public Haptics {
public:
    void Initialize() override {}
    void Release() override {}

    void Play(HapticPattern pattern) override {
        Log::Message("[stand-in] haptic pattern " + std::to_string(static_cast<int>(pattern)));
    }
    void Vibrate() override { Log::Message("[stand-in] vibration"); }
};

}  // namespace tarvo

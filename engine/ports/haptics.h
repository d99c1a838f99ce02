// The phone's vibration motor.
#pragma once

#include "engine/ports/port.h"

namespace tarvo::engine {

// Numbered from 4, so a description must use Enum::Value for each; Enum::Values would count 0, 1,
// 2.
enum class HapticPattern { LightImpact = 4, MediumImpact = 5, HeavyImpact = 6 };

class Haptics : public Port<Haptics> {
public:
    static constexpr const char* kName = "haptics";

    virtual void Initialize() = 0;
    virtual void Release() = 0;

    virtual void Play(HapticPattern pattern) = 0;
    virtual void Vibrate() = 0;
};

}  // namespace tarvo::engine

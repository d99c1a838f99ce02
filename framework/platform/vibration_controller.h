// Haptic feedback for scripts. The motor is taken with the singleton and released with it.
#pragma once

#include "engine/ports/haptics.h"
#include "framework/core/sington_mng.h"

namespace tarvo {

class VibrationController final : public Component, public ISington {
public:
    static void Describe(Class<VibrationController>& c);

    static VibrationController& Instance() { return SingtonMng::GetMono<VibrationController>(); }

    void LightImpact() { Haptics::Get().Play(HapticPattern::LightImpact); }
    void MediumImpact() { Haptics::Get().Play(HapticPattern::MediumImpact); }
    void HeavyImpact() { Haptics::Get().Play(HapticPattern::HeavyImpact); }
    void Vibrate() { Haptics::Get().Vibrate(); }

    void SingtonInit() override;
    void OnDestroy() override;

    // For scripts to keep the player's choice in; nothing here reads it.
    bool vibrate = false;

private:
    bool initialized_ = false;
};

}  // namespace tarvo

#include "framework/platform/vibration_controller.h"

#include "engine/reflect/class.h"

namespace tarvo {

void VibrationController::Describe(Class<VibrationController>& c) {
    c.Base<Component>()
        .StaticProperty("instance", &Instance)
        .Field("vibrate", &VibrationController::vibrate)
        .Method("SingtonInit", &VibrationController::SingtonInit)
        .Method("LightImpact", &VibrationController::LightImpact)
        .Method("MediumImpact", &VibrationController::MediumImpact)
        .Method("HeavyImpact", &VibrationController::HeavyImpact)
        .Method("Vibrate", &VibrationController::Vibrate);
}

void VibrationController::SingtonInit() {
    Haptics::Get().Initialize();
    initialized_ = true;
}

void VibrationController::OnDestroy() {
    if (initialized_) Haptics::Get().Release();
}

}  // namespace tarvo

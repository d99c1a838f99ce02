/*
 * Gives scripts a singleton through which they play haptic patterns. SingtonInit takes the motor
 * from the Haptics port and OnDestroy hands it back, with initialized_ linking the two; the play
 * methods in the header go straight to the port and do not look at that flag.
 */
#include "framework/platform/vibration_controller.h"

#include "engine/reflect/class.h"

namespace tarvo {

void VibrationController::Describe(Class<VibrationController>& c) {
    c.Base<Component>()
        .Summary(
            "Haptic feedback; the motor is taken when the singleton is made and released "
            "with it.")
        .StaticProperty("instance", &Instance,
                        "the singleton, made on first use; a restart makes a new one")
        .Field("vibrate", &VibrationController::vibrate,
               "for scripts to keep the player's choice in; nothing here reads it, and a restart "
               "makes it false")
        .Method("SingtonInit", &VibrationController::SingtonInit,
                "takes the haptics motor; the singleton calls it once, when made")
        .Method("LightImpact", &VibrationController::LightImpact, "a light tap")
        .Method("MediumImpact", &VibrationController::MediumImpact, "a medium tap")
        .Method("HeavyImpact", &VibrationController::HeavyImpact, "a heavy tap")
        .Method("Vibrate", &VibrationController::Vibrate, "the phone's plain vibration");
}

void VibrationController::SingtonInit() {
    Haptics::Get().Initialize();
    initialized_ = true;
}

void VibrationController::OnDestroy() {
    // An instance destroyed before SingtonInit ran has taken nothing, so it must not release the
    // motor either.
    if (initialized_) Haptics::Get().Release();
}

}  // namespace tarvo

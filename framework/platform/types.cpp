#include "framework/platform/types.h"

#include "engine/reflect/class.h"
#include "framework/platform/korvane_sdk.h"
#include "framework/platform/korvane_sdk_auto_init.h"
#include "framework/platform/media_player_script_interface.h"
#include "framework/platform/native_extension.h"
#include "framework/platform/qr_code_tool.h"
#include "framework/platform/vibration_controller.h"

namespace tarvo {

TypeList PlatformTypes() {
    return TypesOf<NativeExtensionBase, NativeExtension, NativeExtensionPlugin, LoginResultData,
                   KorvaneSDK, KorvaneSDKAutoInit, QRCodeTool, MediaPlayerScriptInterface,
                   VibrationController>();
}

}  // namespace tarvo

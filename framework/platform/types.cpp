/*
 * Gathers the platform layer's classes into a single type list, which a caller gets from
 * PlatformTypes without including their headers itself. What scripts see of a class is not decided
 * here: classes such as KorvaneUserCenter and VibrationController tell that in their own Describe.
 */
#include "framework/platform/types.h"

#include "engine/reflect/class.h"
#include "framework/platform/ad_mediation.h"
#include "framework/platform/analytics_reports.h"
#include "framework/platform/attribution_reports.h"
#include "framework/platform/crash_agent.h"
#include "framework/platform/korvane_sdk.h"
#include "framework/platform/korvane_sdk_auto_init.h"
#include "framework/platform/korvane_sdk_ui.h"
#include "framework/platform/local_notifications.h"
#include "framework/platform/main_task_dispatcher.h"
#include "framework/platform/media_player_script_interface.h"
#include "framework/platform/native_extension.h"
#include "framework/platform/qr_code_tool.h"
#include "framework/platform/sdk_start_up_assets.h"
#include "framework/platform/sign_in.h"
#include "framework/platform/user_center.h"
#include "framework/platform/vibration_controller.h"

namespace tarvo {

TypeList PlatformTypes() {
    // The list is written by hand and fixed at compile time. A new class needs both its header
    // above and its name here; one that is left out causes no compile error in this function, it
    // is just missing from the list.
    return TypesOf<
        NativeExtensionBase, NativeExtension, NativeExtensionPlugin, LoginResultData, KorvaneSDK,
        KorvaneSDKAutoInit, KorvaneSDKUI, QRCodeTool, MediaPlayerScriptInterface,
        VibrationController, MainTaskDispatcher, KorvaneSDK_AppLovinMAX,
        KorvaneSDK_AppLovinMAXVideoType, KorvaneSDK_AppLovinMax_VideoNative, KorvaneSDK_Firebase,
        KorvaneSDK_Adjust, CrashAgent, BuglyHelper, KorvaneSDK_Bugly, KorvaneSDK_Facebook,
        KorvaneSDK_GooglePlay, KorvaneSDK_LocalNotification, KorvaneSDK_LocalNotificationV2,
        KorvaneUserCenter, KorvaneSDK_AdjustAutoInit, KorvaneSDK_AppLovinMAXAutoInit,
        KorvaneSDK_BuglyAutoInit, KorvaneSDK_FaceBookAutoInit, KorvaneSDK_FirebaseAutoInit,
        KorvaneSDK_GooglePlayAutoInit>();
}

}  // namespace tarvo

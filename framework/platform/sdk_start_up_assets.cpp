/*
 * Each asset here passes start-up on to one SDK wrapper and answers through `finish`. The ad
 * service is handed `finish` to call when it is ready, while the others call it themselves as soon
 * as their own start call returns, whatever the SDK still has to do in the background. The
 * Describe methods register the assets and their settings by name.
 */
#include "framework/platform/sdk_start_up_assets.h"

#include "engine/reflect/class.h"
#include "framework/platform/ad_mediation.h"
#include "framework/platform/analytics_reports.h"
#include "framework/platform/crash_agent.h"
#include "framework/platform/sign_in.h"

namespace tarvo {

void KorvaneSDK_AppLovinMAXAutoInit::Describe(Class<KorvaneSDK_AppLovinMAXAutoInit>& c) {
    c.Base<KorvaneSDKAutoInit>().Summary(
        "Starts the ad service at start-up, which waits until the service says it is ready.");
}

void KorvaneSDK_AppLovinMAXAutoInit::DoInit(Action<> finish) {
    // `finish` now belongs to the ad wrapper; calling it here as well would report the same start
    // twice.
    KorvaneSDK_AppLovinMAX::Instance().Init(std::move(finish));
}

void KorvaneSDK_BuglyAutoInit::Describe(Class<KorvaneSDK_BuglyAutoInit>& c) {
    c.Base<KorvaneSDKAutoInit>()
        .Summary("Starts the crash agent at start-up with the app's id at the crash service.")
        .Field("androidID", &KorvaneSDK_BuglyAutoInit::androidID,
               "the app's id at the crash service, the one that is used")
        .Field("iOSID", &KorvaneSDK_BuglyAutoInit::iOSID,
               "the id of the other platform's build; not used");
}

void KorvaneSDK_BuglyAutoInit::DoInit(Action<> finish) {
    // The id comes from the asset's data, so it must be filled in there before start-up runs this.
    BuglyHelper::Init(androidID);
    finish();
}

void KorvaneSDK_FaceBookAutoInit::Describe(Class<KorvaneSDK_FaceBookAutoInit>& c) {
    c.Base<KorvaneSDKAutoInit>().Summary(
        "Starts the Facebook sign-in at start-up, without waiting for it to be ready.");
}

void KorvaneSDK_FaceBookAutoInit::DoInit(Action<> finish) {
    // This only asks for the start. The service's readiness arrives later at the wrapper's own
    // callback, which `finish` does not depend on.
    KorvaneSDK_Facebook::Instance().Init();
    finish();
}

void KorvaneSDK_FirebaseAutoInit::Describe(Class<KorvaneSDK_FirebaseAutoInit>& c) {
    c.Base<KorvaneSDKAutoInit>().Summary(
        "Starts the crash reports and analytics at start-up, and reports at once.");
}

void KorvaneSDK_FirebaseAutoInit::DoInit(Action<> finish) {
    KorvaneSDK_Firebase::Instance().Init();
    finish();
}

void KorvaneSDK_GooglePlayAutoInit::Describe(Class<KorvaneSDK_GooglePlayAutoInit>& c) {
    c.Base<KorvaneSDKAutoInit>().Summary(
        "Tells the Google Play plug-in at start-up where to send its answers, and reports at "
        "once.");
}

void KorvaneSDK_GooglePlayAutoInit::DoInit(Action<> finish) {
    KorvaneSDK_GooglePlay::Instance().Init();
    finish();
}

}  // namespace tarvo

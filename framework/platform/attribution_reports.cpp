#include "framework/platform/attribution_reports.h"

#include "engine/ports/attribution.h"
#include "engine/reflect/class.h"
#include "framework/platform/event_json.h"

namespace tarvo {

void KorvaneSDK_AdjustAutoInit::Describe(Class<KorvaneSDK_AdjustAutoInit>& c) {
    using Self = KorvaneSDK_AdjustAutoInit;
    c.Base<KorvaneSDKAutoInit>()
        .Field("ANDROID_APP_TOKEN", &Self::ANDROID_APP_TOKEN)
        .Field("IOS_APP_TOKEN", &Self::IOS_APP_TOKEN)
        .Field("isAutoActive", &Self::isAutoActive);
}

void KorvaneSDK_AdjustAutoInit::DoInit(Action<> finish) {
    if (isAutoActive) return DoInitManual(std::move(finish));
    KorvaneSDK_Adjust::Instance().PreInit(Share<KorvaneSDK_AdjustAutoInit>());
    finish();
}

void KorvaneSDK_AdjustAutoInit::DoInitManual(Action<> finish) {
    KorvaneSDK_Adjust::Instance().Init(std::move(finish), ANDROID_APP_TOKEN);
}

void KorvaneSDK_Adjust::Describe(Class<KorvaneSDK_Adjust>& c) {
    using Self = KorvaneSDK_Adjust;
    DescribeSingleton(c)
        .Field("creater", &Self::creater, kNotAuthored)
        .Field("isInit", &Self::isInit, kNotAuthored)
        .Method("PreInit", &Self::PreInit)
        .Method("InitManual", &Self::InitManual)
        .Method("Init", &Self::Init)
        .Method("ReportPurchaseDirect", &Self::ReportPurchaseDirect)
        .Method("Report", &Self::Report);
}

void KorvaneSDK_Adjust::InitManual() {
    if (creater) creater->DoInitManual(nullptr);
}

// Ready before `finish`, which may start the scripts and so the first reports.
void KorvaneSDK_Adjust::Init(Action<> finish, Text token) {
    InitAdjust(token);
    isInit = true;
    finish();
}

void KorvaneSDK_Adjust::InitAdjust(Text adjustAppToken) {
    Attribution& sdk = Attribution::Get();
    sdk.Start(SceneObject::Create("Adjust"), {.appToken = adjustAppToken,
                                              .isProduction = true,
                                              .suppressesLogging = true,
                                              .sendsInBackground = true});
}

void KorvaneSDK_Adjust::ReportPurchaseDirect(Text eventToken, Text orderID, double amount,
                                             Text currency) {
    if (!isInit) return;
    Attribution::Get().Track({.token = eventToken, .revenue = {{amount, currency, orderID}}});
}

void KorvaneSDK_Adjust::Report(const std::optional<std::string>& eventToken,
                               const std::optional<std::string>& json) {
    if (!isInit) return;
    if (!eventToken || eventToken->empty()) return Log::Error("Adjust event_token 为空");
    const Json parameters = ParseJsonObject(json.value_or(""));
    AttributionEvent event{.token = *eventToken};
    for (const auto& [key, value] : parameters.items()) {
        event.partnerParameters.emplace_back(key, ParameterText(key, value));
    }
    Attribution::Get().Track(event);
}

}  // namespace tarvo

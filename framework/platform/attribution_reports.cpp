#include "framework/platform/attribution_reports.h"

#include "engine/ports/attribution.h"
#include "engine/reflect/class.h"
#include "framework/platform/event_json.h"

namespace tarvo {

void KorvaneSDK_AdjustAutoInit::Describe(Class<KorvaneSDK_AdjustAutoInit>& c) {
    using Self = KorvaneSDK_AdjustAutoInit;
    c.Base<KorvaneSDKAutoInit>()
        .Summary(
            "Starts attribution at start-up, or keeps itself for a script's later "
            "KorvaneSDK_Adjust:InitManual.")
        .Field("ANDROID_APP_TOKEN", &Self::ANDROID_APP_TOKEN,
               "the app's token at the attribution service, the one that is used")
        .Field("IOS_APP_TOKEN", &Self::IOS_APP_TOKEN,
               "the token of the other platform's build; not used")
        .Field("isAutoActive", &Self::isAutoActive,
               "true starts attribution at start-up; false waits for InitManual, and drops "
               "reports until then");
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
        .Summary(
            "Attribution: events with partner parameters and revenue, sent once the service has "
            "started and dropped before.")
        .Field("creater", &Self::creater, kNotAuthored,
               "the start-up asset that waits for InitManual, or nil")
        .Field("isInit", &Self::isInit, kNotAuthored,
               "whether attribution has started; reports are dropped while false")
        .Method("PreInit", &Self::PreInit, "keeps a start-up asset for a later InitManual")
        .Method("InitManual", &Self::InitManual,
                "starts attribution with the kept asset's token; does nothing without one, and "
                "starts it anew each time")
        .Method("Init", &Self::Init,
                "starts attribution with a token of its own, then calls the function given "
                "(finish, token)")
        .Method("ReportPurchaseDirect", &Self::ReportPurchaseDirect,
                "tracks a revenue event (eventToken, orderID, amount, currency), with the order "
                "id as its transaction")
        .Method("Report", &Self::Report,
                "tracks an event of a token with the entries of a JSON object text as partner "
                "parameters, each value as text; an empty token is logged and sends nothing");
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

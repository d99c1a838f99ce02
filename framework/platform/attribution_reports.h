// Attribution: started with the other SDKs, or later when the scripts say so. Reports are dropped
// until then.
#pragma once

#include "framework/platform/korvane_sdk_auto_init.h"
#include "framework/platform/sdk_wrapper.h"

namespace tarvo {

class KorvaneSDK_AdjustAutoInit final : public KorvaneSDKAutoInit {
public:
    static void Describe(Class<KorvaneSDK_AdjustAutoInit>& c);

    void DoInit(Action<> finish) override;
    void DoInitManual(Action<> finish);

    std::string ANDROID_APP_TOKEN;
    std::string IOS_APP_TOKEN;
    // Without it, the start waits for a script's InitManual.
    bool isAutoActive = false;
};

class KorvaneSDK_Adjust final : public SdkWrapper<KorvaneSDK_Adjust, Lives::AsLongAsTheProcess> {
public:
    using Text = const std::string&;

    static void Describe(Class<KorvaneSDK_Adjust>& c);

    static inline std::string receiver = "SDK_Adjust";

    void PreInit(std::shared_ptr<KorvaneSDK_AdjustAutoInit> asset) { creater = std::move(asset); }
    void InitManual();
    void Init(Action<> finish, Text token);

    void ReportPurchaseDirect(Text eventToken, Text orderID, double amount, Text currency);
    // The entries of a JSON object become the event's partner parameters.
    void Report(const std::optional<std::string>& eventToken,
                const std::optional<std::string>& json);

    std::shared_ptr<KorvaneSDK_AdjustAutoInit> creater;
    bool isInit = false;

private:
    static void InitAdjust(Text adjustAppToken);
};

}  // namespace tarvo

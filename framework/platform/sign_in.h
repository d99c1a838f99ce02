// The two ways to sign in. Both wrappers outlive a restart; an answer for a callback of a VM that
// has been closed is dropped. Nothing that holds an access token is logged.
#pragma once

#include "engine/ports/social_login.h"
#include "framework/platform/sdk_wrapper.h"

namespace tarvo {

class KorvaneSDK_Facebook final
    : public SdkWrapper<KorvaneSDK_Facebook, Lives::AsLongAsTheProcess> {
public:
    static void Describe(Class<KorvaneSDK_Facebook>& c);

    static inline std::string receiver = "SDK_Facebook";

    void Init();
    // `success` gets the SDK's JSON result, `failed` that or the reason. They serve every result
    // until the next call.
    void Login(Action<std::string> success, Action<std::string> failed);
    void LogOut() { SocialLogin::Get().LogOut(); }
    bool IsLogin() { return SocialLogin::Get().IsLoggedIn(); }
    std::optional<std::string> GetFBUserId();
    void SetAdvertiserTrackingEnabled(bool v) {
        SocialLogin::Get().SetAdvertiserTrackingEnabled(v);
    }

private:
    void OnInitComplete();
    void OnGameShown(bool isShown);
    void HandleResult(const std::optional<SocialLoginResult>& result);

    // For a debugger's eyes.
    std::string lastResponse_;
    Action<std::string> loginSuccAction_;
    Action<std::string> loginFailAction_;
};

class KorvaneSDK_GooglePlay final
    : public SdkWrapper<KorvaneSDK_GooglePlay, Lives::AsLongAsTheProcess> {
public:
    static void Describe(Class<KorvaneSDK_GooglePlay>& c);

    static inline std::string receiver = "SDK_GooglePlay";
    static inline std::string java_class = "com.korvane.korvane_googleplay.GooglePlayAPI";

    void Init();
    // The last callback given to either gets every login answer, as JSON.
    void Login(Action<std::string> callback);
    void LoginSilent(Action<std::string> callback);
    void LogOut();
    void ShowAppReview();

    // The plugin's messages arrive here.
    void CallBack(const std::string& rst);

private:
    Action<std::string> loginCallback_;
};

}  // namespace tarvo

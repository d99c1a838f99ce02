// Full-screen and rewarded video ads. The SDK raises its events on a thread of its own; whatever
// reaches a script goes through the main-thread dispatcher.
#pragma once

#include <atomic>
#include <map>
#include <mutex>

#include "engine/ports/ad_sdk.h"
#include "framework/platform/sdk_wrapper.h"

namespace tarvo {

enum class KorvaneSDK_AppLovinMAXVideoType { Reward, FullScreen, RewardFullScreen };
void Describe(Enum<KorvaneSDK_AppLovinMAXVideoType>& e);

// One requested ad unit. Its fields belong to the main thread.
class KorvaneSDK_AppLovinMax_VideoNative final : public Object {
public:
    using VideoType = KorvaneSDK_AppLovinMAXVideoType;
    using Loaded = Action<std::shared_ptr<KorvaneSDK_AppLovinMax_VideoNative>>;
    // With the SDK's message and code.
    using Failed = Action<std::string, int>;

    static void Describe(Class<KorvaneSDK_AppLovinMax_VideoNative>& c);

    KorvaneSDK_AppLovinMax_VideoNative(std::string id, VideoType type, Loaded loaded,
                                       Failed failed);

    // The callback hears "OnShow", "Revenue,<amount>,<network>", "Click", "Paid", "RewardVerify",
    // and at the end "Close" or "Error".
    void Play(Action<std::string> callback);
    void Dispose();

    std::string id;
    VideoType type;
    Loaded loadCallback;
    Failed loadErrorCallback;
    Action<std::string> playCallback;
};

class KorvaneSDK_AppLovinMAX final
    : public SdkWrapper<KorvaneSDK_AppLovinMAX, Lives::AsLongAsTheProcess> {
public:
    using Video = KorvaneSDK_AppLovinMax_VideoNative;

    static void Describe(Class<KorvaneSDK_AppLovinMAX>& c);

    static inline std::string receiver = "SDK_AppLovinMAX";

    // `finish` runs once, on the main thread, when the SDK is ready.
    void Init(Action<> finish);
    std::string GetABString(const std::string& key, const std::string& defaultValue);

    // A unit is refused while it is known: until it fails, is closed or disposed, or a restart.
    void LoadAd(const std::string& id, Video::VideoType type, Video::Loaded callback,
                Video::Failed error);
    void RemoveAdFromMap(const std::string& id);

    // Safe on any thread.
    void OnAdLoadEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnAdLoadFailedEvent(const std::string& adUnitId, const AdError& errorInfo);
    void OnAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& errorInfo);
    void OnAdDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnAdClickedEvent(const std::string& adUnitId) { PlayEvent(adUnitId, "Click"); }
    void OnAdDismissedEvent(const std::string& adUnitId) { PlayEvent(adUnitId, "Close"); }
    void OndAdReceivedRewardEvent(const std::string& adUnitId) {
        PlayEvent(adUnitId, "RewardVerify");
    }
    void OnAdRevenuePaidEvent(const std::string& adUnitId) { PlayEvent(adUnitId, "Paid"); }

    void OnDestroy() override;

    std::atomic<bool> adSDKInitComplete = false;

private:
    void OnInitialized(AdSdk& sdk);
    void Dispatch(const AdEvent& event);
    void PlayEvent(const std::string& id, std::string event);
    // Logs a unit that is not known. What it gives must be handed on to the main thread, so that
    // no record ends on another.
    std::shared_ptr<Video> FindUnit(const std::string& id, bool remove = false);
    void ForgetUnits();

    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Video>> videoMap_;
    std::vector<Action<>> awaitingInit_;
    ListenerId restartListener_ = 0;
};

}  // namespace tarvo

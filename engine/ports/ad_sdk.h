// The ad mediation SDK. It is called on the main thread and answers on a thread of its own.
#pragma once

#include "engine/base/callback.h"
#include "engine/ports/port.h"

namespace tarvo::engine {

enum class AdFormat { Rewarded, Interstitial, RewardedInterstitial };

struct AdInfo {
    double revenue = 0;
    std::string network;
};

struct AdError {
    std::string message;
    int code = 0;
};

struct AdEvent {
    enum Kind {
        Loaded,
        LoadFailed,
        Displayed,
        DisplayFailed,
        Clicked,
        Hidden,
        RevenuePaid,
        Reward
    };

    Kind kind;
    std::string unitId;
    AdInfo ad;
    // Of the two failures.
    AdError error;
};

class AdSdk : public Port<AdSdk> {
public:
    static constexpr const char* kName = "ad SDK";

    virtual void SetVerboseLogging(bool verbose) = 0;
    // `initialized` may be called more than once.
    virtual void Initialize(Action<> initialized) = 0;

    // These two are called on the SDK's own thread. The listener hears of every format, and takes
    // the place of the one before.
    virtual void SetListener(Action<const AdEvent&> listener) = 0;
    virtual void ShowMediationDebugger() = 0;

    virtual std::string RemoteVariable(const std::string& key, const std::string& fallback) = 0;
    virtual void Load(AdFormat format, const std::string& unitId) = 0;
    virtual void Show(AdFormat format, const std::string& unitId) = 0;
};

}  // namespace tarvo::engine

// Stands in for the ad SDK. Like the real one it answers from a thread of its own: every unit
// loads, and one that is shown is watched to its end at once.
#pragma once

#include <set>
#include <thread>

#include "engine/ports/ad_sdk.h"
#include "framework/core/prelude.h"
#include "framework/net/synchronized_queue.h"

namespace tarvo {

class DesktopAds final : public AdSdk {
public:
    ~DesktopAds() override;

    void SetVerboseLogging(bool) override {}
    void Initialize(Action<> initialized) override;
    void SetListener(Action<const AdEvent&> listener) override { listener_ = std::move(listener); }
    void ShowMediationDebugger() override;
    std::string RemoteVariable(const std::string&, const std::string& fallback) override {
        return fallback;
    }
    void Load(AdFormat format, const std::string& unitId) override;
    void Show(AdFormat format, const std::string& unitId) override;

private:
    void Post(Action<> job);
    void Serve();
    void Raise(AdEvent::Kind kind, const std::string& unitId, AdError error = {});

    // These two belong to the thread.
    Action<const AdEvent&> listener_;
    std::set<std::string> loaded_;
    // An empty job ends the thread.
    SynchronizedQueue<Action<>> jobs_;
    std::jthread thread_;
};

}  // namespace tarvo

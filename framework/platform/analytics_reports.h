// Analytics events, and crash reports made of the log's error lines: each is thrown from a late
// update, one a frame, where the crash reporter records it.
#pragma once

#include <deque>

#include "engine/ports/crash_reporter.h"
#include "framework/platform/sdk_wrapper.h"

namespace tarvo {

// A script traceback at the end of the message becomes the stack, in the form of native frames, so
// that the service groups reports by where in the scripts they arose.
class FirebaseCustomException : public TracedError {
public:
    FirebaseCustomException(std::string_view message, std::string_view stack);
};

class KorvaneSDK_Firebase final : public SdkWrapper<KorvaneSDK_Firebase, Lives::UntilRestart> {
public:
    using Text = const std::string&;

    static void Describe(Class<KorvaneSDK_Firebase>& c);

    static inline std::string receiver = "KorvaneSDK_Firebase";

    ~KorvaneSDK_Firebase() override { Log::RemoveListener(logListener_); }

    // Scripts call it again after a restart.
    void Init();

    // An object whose "cmd" is the event's name and whose other entries are its parameters.
    void Report(Text json);
    void ReportPurchase(Text transactionId, Text currency, double amount);
    void ReportIAARevenue(Text platform, Text network, Text adFormat, Text unitName, Text currency,
                          double revenue);

    void OnLateUpdate() override;
    void OnDestroy() override { Log::RemoveListener(logListener_); }

private:
    std::deque<FirebaseCustomException> needReported_;
    ListenerId logListener_ = 0;
};

}  // namespace tarvo

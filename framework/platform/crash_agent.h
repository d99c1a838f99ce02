// The crash agent's set-up, and the two doors through which scripts reach it.
#pragma once

#include "engine/ports/crash_agent_sdk.h"
#include "framework/platform/sdk_wrapper.h"

namespace tarvo {

// The agent's own operations, as static functions.
struct CrashAgent {
    static void Describe(Class<CrashAgent>& c);
};

class BuglyHelper {
public:
    static void Describe(Class<BuglyHelper>& c);

    // An Error without the app configuration. Forgets the extras that were set before.
    static void Init(const std::string& id);
    // Attached to every report.
    static void SetExtra(const std::string& key, const std::string& value) { extras[key] = value; }

private:
    static CrashAgentSdk::Extras MyLogCallbackExtrasHandler() { return extras; }

    static inline CrashAgentSdk::Extras extras;
};

// Each of its script operations is one call of the agent.
class KorvaneSDK_Bugly final : public SdkWrapper<KorvaneSDK_Bugly, Lives::AsLongAsTheProcess> {
public:
    static void Describe(Class<KorvaneSDK_Bugly>& c);

    static inline std::string receiver = "SDK_Bugly";
    static inline std::string version = "Tarvo1.5.3";
};

}  // namespace tarvo

// The crash agent: the SDK that reports native and Java crashes, and what it is told to.
#pragma once

#include <map>

#include "engine/base/callback.h"
#include "engine/ports/port.h"

namespace tarvo::engine {

class CrashAgentSdk : public Port<CrashAgentSdk> {
public:
    static constexpr const char* kName = "crash agent";

    using Text = const std::string&;
    using Extras = std::map<std::string, std::string>;

    virtual void SetDebugMode(bool enabled) = 0;
    // Before Start.
    virtual void ConfigureDefaults(Text channel, Text version, Text user, int delay) = 0;
    virtual void Start(Text appId) = 0;
    // Asked on the main thread, for each report.
    virtual void SetExtrasProvider(Callback<Extras()> provider) = 0;

    virtual void LogInfo(Text line) = 0;
    virtual void SetAppChannel(Text channel) = 0;
    virtual void SetUserId(Text userId) = 0;
    virtual void SetDeviceModel(Text model) = 0;
    virtual void SetDeviceId(Text deviceId) = 0;
    virtual void SetScene(int scene) = 0;
    virtual void AddSceneData(Text key, Text value) = 0;
    virtual void ReportException(Text name, Text message, Text stackTrace) = 0;
    virtual void TestJavaCrash() = 0;
    virtual void TestNativeCrash() = 0;
};

}  // namespace tarvo::engine

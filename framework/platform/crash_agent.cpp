#include "framework/platform/crash_agent.h"

#include "build_settings.h"
#include "engine/reflect/class.h"
#include "framework/assets/app_config.h"
#include "framework/platform/native_extension.h"

namespace tarvo {
namespace {

using Sdk = CrashAgentSdk;

// An operation of the installed agent, as a function and as a method of the wrapper.
template <auto kOperation>
struct Forward;

template <class... Args, void (Sdk::*kOperation)(Args...)>
struct Forward<kOperation> {
    static void Function(Args... args) { (Sdk::Get().*kOperation)(args...); }
    static void Method(KorvaneSDK_Bugly&, Args... args) { Function(args...); }
};

}  // namespace

void CrashAgent::Describe(Class<CrashAgent>& c) {
    c.Summary(
         "The crash agent's own operations, which report native and Java crashes; start-up "
         "configures and starts it once per process.")
        .Static("SetDebugMode", &Forward<&Sdk::SetDebugMode>::Function,
                "turns the agent's own debug logging on or off")
        .Static("ConfigureDefaults", &Forward<&Sdk::ConfigureDefaults>::Function,
                "sets what every report carries (channel, version, user, delay); only before "
                "Start counts, and start-up passes the delay 0")
        .Static("Start", &Forward<&Sdk::Start>::Function,
                "starts the agent with the app's id at the crash service")
        .Static("LogInfo", &Forward<&Sdk::LogInfo>::Function,
                "writes an information line to the agent's own log, sent with reports")
        .Static("SetAppChannel", &Forward<&Sdk::SetAppChannel>::Function,
                "sets the channel that reports are filed under")
        .Static("SetUserId", &Forward<&Sdk::SetUserId>::Function,
                "sets the user id that reports carry")
        .Static("SetDeviceModel", &Forward<&Sdk::SetDeviceModel>::Function,
                "sets the device model that reports carry")
        .Static("SetDeviceId", &Forward<&Sdk::SetDeviceId>::Function,
                "sets the device id that reports carry")
        .Static("SetScene", &Forward<&Sdk::SetScene>::Function,
                "sets the number of the scene that reports are filed under")
        .Static("AddSceneData", &Forward<&Sdk::AddSceneData>::Function,
                "adds a key and a value to the data that reports carry")
        .Static("ReportException", &Forward<&Sdk::ReportException>::Function,
                "reports a handled error (name, message, stackTrace)")
        .Static("TestJavaCrash", &Forward<&Sdk::TestJavaCrash>::Function,
                "crashes the app in its Java layer, to try the reports")
        .Static("TestNativeCrash", &Forward<&Sdk::TestNativeCrash>::Function,
                "crashes the app in native code, to try the reports");
}

void BuglyHelper::Describe(Class<BuglyHelper>& c) {
    c.Summary("The crash agent's set-up, and the extra data that it attaches to every report.")
        .Field("BuglyAppIDForAndroid", &settings::kCrashAgentAndroidId,
               "the app's id at the crash service for the Android build, a build setting")
        .Field("BuglyAppIDForiOS", &settings::kCrashAgentIosId,
               "the app's id at the crash service for the other platform's build")
        .Static("SetExtra", &SetExtra,
                "sets an entry (key, value) of the extra data that every report carries; the "
                "agent's start forgets those set before it");
}

void BuglyHelper::Init(const std::string& id) {
    Sdk& agent = Sdk::Get();
    agent.SetDebugMode(false);
    const std::string version = AppConfig::Current().version;
    const std::string channel = AppConfig::GetChannel().value_or("");
    agent.ConfigureDefaults(channel, version, NativeExtension::DeviceId(), 0);
    agent.Start(id);
    agent.SetExtrasProvider(&MyLogCallbackExtrasHandler);
    agent.LogInfo("Init the bugly sdk");
    extras.clear();
    agent.SetAppChannel(channel);
}

void KorvaneSDK_Bugly::Describe(Class<KorvaneSDK_Bugly>& c) {
    DescribeSingleton(c)
        .Summary("The crash agent's operations for scripts, each one call of the agent.")
        .Field("version", &version, "the version text of the agent's plug-in; nothing reads it")
        .Method("SetLogEnable", &Forward<&Sdk::SetDebugMode>::Method,
                "turns the agent's own debug logging on or off")
        .Method("SetUserId", &Forward<&Sdk::SetUserId>::Method,
                "sets the user id that reports carry")
        .Method("SetDeviceModel", &Forward<&Sdk::SetDeviceModel>::Method,
                "sets the device model that reports carry")
        .Method("SetDeviceId", &Forward<&Sdk::SetDeviceId>::Method,
                "sets the device id that reports carry")
        .Method("TestJavaCrash", &Forward<&Sdk::TestJavaCrash>::Method,
                "crashes the app in its Java layer, to try the reports")
        .Method("TestNativeCrash", &Forward<&Sdk::TestNativeCrash>::Method,
                "crashes the app in native code, to try the reports")
        .Method("SetScene", &Forward<&Sdk::SetScene>::Method,
                "sets the number of the scene that reports are filed under")
        .Method("AddSceneData", &Forward<&Sdk::AddSceneData>::Method,
                "adds a key and a value to the data that reports carry")
        .Method("ReportException", &Forward<&Sdk::ReportException>::Method,
                "reports a handled error (name, message, stackTrace)");
}

}  // namespace tarvo

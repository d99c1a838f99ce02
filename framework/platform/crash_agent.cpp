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
    c.Static("SetDebugMode", &Forward<&Sdk::SetDebugMode>::Function)
        .Static("ConfigureDefaults", &Forward<&Sdk::ConfigureDefaults>::Function)
        .Static("Start", &Forward<&Sdk::Start>::Function)
        .Static("LogInfo", &Forward<&Sdk::LogInfo>::Function)
        .Static("SetAppChannel", &Forward<&Sdk::SetAppChannel>::Function)
        .Static("SetUserId", &Forward<&Sdk::SetUserId>::Function)
        .Static("SetDeviceModel", &Forward<&Sdk::SetDeviceModel>::Function)
        .Static("SetDeviceId", &Forward<&Sdk::SetDeviceId>::Function)
        .Static("SetScene", &Forward<&Sdk::SetScene>::Function)
        .Static("AddSceneData", &Forward<&Sdk::AddSceneData>::Function)
        .Static("ReportException", &Forward<&Sdk::ReportException>::Function)
        .Static("TestJavaCrash", &Forward<&Sdk::TestJavaCrash>::Function)
        .Static("TestNativeCrash", &Forward<&Sdk::TestNativeCrash>::Function);
}

void BuglyHelper::Describe(Class<BuglyHelper>& c) {
    c.Field("BuglyAppIDForAndroid", &settings::kCrashAgentAndroidId)
        .Field("BuglyAppIDForiOS", &settings::kCrashAgentIosId)
        .Static("SetExtra", &SetExtra);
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
        .Field("version", &version)
        .Method("SetLogEnable", &Forward<&Sdk::SetDebugMode>::Method)
        .Method("SetUserId", &Forward<&Sdk::SetUserId>::Method)
        .Method("SetDeviceModel", &Forward<&Sdk::SetDeviceModel>::Method)
        .Method("SetDeviceId", &Forward<&Sdk::SetDeviceId>::Method)
        .Method("TestJavaCrash", &Forward<&Sdk::TestJavaCrash>::Method)
        .Method("TestNativeCrash", &Forward<&Sdk::TestNativeCrash>::Method)
        .Method("SetScene", &Forward<&Sdk::SetScene>::Method)
        .Method("AddSceneData", &Forward<&Sdk::AddSceneData>::Method)
        .Method("ReportException", &Forward<&Sdk::ReportException>::Method);
}

}  // namespace tarvo

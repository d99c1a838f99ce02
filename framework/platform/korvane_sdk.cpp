#include "framework/platform/korvane_sdk.h"

#include "engine/reflect/class.h"
#include "framework/platform/android_dev_tools.h"

namespace tarvo {
namespace {

void Call(const std::string& method, const std::vector<JavaValue>& args = {}) {
    AndroidDevTools::CallJavaStatic(KorvaneSDK::java_class, method, args);
}

AndroidDevTools::Text Ask(const std::string& method, const std::vector<JavaValue>& args = {}) {
    return AndroidDevTools::CallJavaStatic<AndroidDevTools::Text>(KorvaneSDK::java_class, method,
                                                                  args);
}

}  // namespace

void KorvaneSDK::Describe(Class<KorvaneSDK>& c) {
    c.Base<Component>()
        .Field("java_class", &java_class)
        .Field("receiver", &receiver)
        .StaticProperty("instance", &Instance)
        .Method("SingtonInit", &KorvaneSDK::SingtonInit)
        .Method("FullScreenRequest", &KorvaneSDK::FullScreenRequest)
        .Method("JumpToApp", &KorvaneSDK::JumpToApp)
        .Method("CopyTextToClipboard", &KorvaneSDK::CopyTextToClipboard)
        .Method("RestartApplication", &KorvaneSDK::RestartApplication)
        .Method("CheckPermission", &KorvaneSDK::CheckPermission)
        .Method("GetCachePath", &KorvaneSDK::GetCachePath)
        .Method("InstallAPK", &KorvaneSDK::InstallAPK)
        .Method("GetMetaDataValue", &KorvaneSDK::GetMetaDataValue)
        .Method("JoinQQGroup", &KorvaneSDK::JoinQQGroup)
        .Method("GetOSVersion", &KorvaneSDK::GetOSVersion)
        .Method("ShareImageWithSystem", &KorvaneSDK::ShareImageWithSystem);
}

void KorvaneSDK::FullScreenRequest() { Call("FullScreenRequest"); }

void KorvaneSDK::JumpToApp(Text androiduri, const std::optional<std::string>&, Text weburl) {
    Call("jumpToApp", {androiduri, weburl});
}

void KorvaneSDK::CopyTextToClipboard(Text text) { Call("copyTextToClipboard", {text}); }

void KorvaneSDK::RestartApplication() { Call("restartApplication"); }

void KorvaneSDK::CheckPermission(Text permission, Text failText) {
    Call("checkPermission", {permission, failText});
}

std::optional<std::string> KorvaneSDK::GetCachePath() { return Ask("getCachePath"); }

bool KorvaneSDK::InstallAPK(Text path) {
    Log::Message("Start Install APK" + path);
    return AndroidDevTools::CallJavaStatic<bool>(java_class, "installApp", {path});
}

std::optional<std::string> KorvaneSDK::GetMetaDataValue(Text key) {
    return Ask("getMetaDataValue", {key});
}

void KorvaneSDK::JoinQQGroup(const std::optional<std::string>&, Text key) {
    Call("joinQQGroup", {key});
}

std::optional<std::string> KorvaneSDK::GetOSVersion() { return Ask("getOSVersion"); }

void KorvaneSDK::ShareImageWithSystem(Text path, Text title) {
    Call("shareImageWithSystem", {path, title});
}

}  // namespace tarvo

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
        .Summary(
            "The most used calls of the maker's Java class as plain methods; a Java failure is "
            "the call's error.")
        .Field("java_class", &java_class, "the name of the Java class that every call goes to")
        .Field("receiver", &receiver, "the name that the singleton gives its object")
        .StaticProperty("instance", &Instance,
                        "the singleton, made on first use; a restart makes a new one")
        .Method("SingtonInit", &KorvaneSDK::SingtonInit,
                "names its object after receiver; the singleton calls it once, when made")
        .Method("FullScreenRequest", &KorvaneSDK::FullScreenRequest,
                "asks Java to give the app the whole screen; start-up does it")
        .Method("JumpToApp", &KorvaneSDK::JumpToApp,
                "asks Java to open another app (androidUri, iosUri, webUrl); only the Android "
                "link and the web address are passed on")
        .Method("CopyTextToClipboard", &KorvaneSDK::CopyTextToClipboard,
                "puts a text on the phone's clipboard")
        .Method("RestartApplication", &KorvaneSDK::RestartApplication,
                "asks the phone to end the app and start it again")
        .Method("CheckPermission", &KorvaneSDK::CheckPermission,
                "asks for an Android permission by name, with a text for the user should it be "
                "refused (permission, failText)")
        .Method("GetCachePath", &KorvaneSDK::GetCachePath,
                "the path of the phone's cache folder for the app, or nil")
        .Method("InstallAPK", &KorvaneSDK::InstallAPK,
                "asks Java to install the app package file at a path, and gives its yes or no")
        .Method("GetMetaDataValue", &KorvaneSDK::GetMetaDataValue,
                "the value of a key in the app package's metadata, or nil")
        .Method("JoinQQGroup", &KorvaneSDK::JoinQQGroup,
                "opens a chat group to join (groupUin, key); only the key is passed on")
        .Method("GetOSVersion", &KorvaneSDK::GetOSVersion,
                "the phone's system version, as text, or nil")
        .Method("ShareImageWithSystem", &KorvaneSDK::ShareImageWithSystem,
                "offers the picture file at a path to the phone's share sheet, under a title");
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

#include "framework/platform/native_extension.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/content/settings.h"
#include "engine/ports/device.h"
#include "engine/reflect/class.h"
#include "engine/scene/app.h"
#include "framework/platform/android_dev_tools.h"
#include "framework/platform/korvane_sdk_auto_init.h"

namespace tarvo {
namespace {

using Arguments = NativeExtensionBase::Arguments;

enum class Result { None, Text, Bool, Integer };

struct Operation {
    std::string_view name;
    const char* javaMethod;
    Result result = Result::None;
    // A letter for each argument, all of them texts: 'j' goes to Java, '-' does not.
    std::string_view arguments = "";
};

constexpr Operation kOperations[] = {
    {"GetMetaDataValue", "getMetaDataValue", Result::Text, "j"},
    {"ReportGEvent", "reportGEvent", Result::None, "jj"},
    {"StartIntent", "StartIntent", Result::None, "j"},
    {"IsExistObb", "isExistObb", Result::Bool},
    {"CheckPermission", "checkPermission", Result::None, "jj"},
    {"ShowSettings", "ShowSettings"},
    {"GetLocale", "getCountry", Result::Text},
    {"GetImei", "getImei", Result::Text},
    {"GetDeviceId", "getDeviceId", Result::Text},
    {"GetDiskFreeSizeMB", "getDiskFreeSizeMB", Result::Integer},
    {"GetCachePath", "getCachePath", Result::Text},
    {"GetLanguage", "getLanguage", Result::Text},
    {"CopyTextToClipboard", "copyTextToClipboard", Result::None, "j"},
    {"GetOSVersion", "getOSVersion", Result::Text},
    {"JoinQQGroup", "joinQQGroup", Result::None, "-j"},
    {"RestartApplication", "restartApplication"},
    {"GetAndroidId", "getAndroidId", Result::Text},
    {"GetTextFromClipboard", "getTextFromClipboard", Result::Text},
    {"GetSimOperatorName", "getSimOperatorName", Result::Text},
    {"HasNotch", "hasNotch", Result::Bool},
    {"IsMoviePlaying", "isMoviePlaying", Result::Bool},
    {"InstallAPK", "installApp", Result::Bool, "j"},
    {"GetMacAddress", "getMacAddress", Result::Text},
    {"JumpToApp", "jumpToApp", Result::None, "j-j"},
    {"ShareImageWithSystem", "shareImageWithSystem", Result::None, "jj"},
    {"GetOAID", "getOAID", Result::Text},
};

const std::string kDeviceIdChannel = "cb3";
const std::string kDeviceIdKey = "_DeviceID";

// A table cannot end in nil, so what is beyond its end counts as that.
Value Argument(const Arguments& args, std::size_t index, Kind kind, bool mayBeNil = false) {
    const Value value = args && index < args->size() ? (*args)[index] : Value();
    if (value.GetKind() == kind || (mayBeNil && value.IsNil())) return value;
    throw Error(fmt::format("args[{}]: expected {}, got {}", index + 1, NameOf(kind),
                            NameOf(value.GetKind())));
}

std::string TextArgument(const Arguments& args, std::size_t index) {
    return std::string(Argument(args, index, Kind::Text).AsText());
}

Action<> CallbackArgument(const Arguments& args, std::size_t index, bool mayBeNil) {
    return Convert<Action<>>::From(Argument(args, index, Kind::Function, mayBeNil));
}

Value Call(const std::string& javaClass, const Operation& operation, const Arguments& args) {
    std::vector<JavaValue> passed;
    for (std::size_t i = 0; i < operation.arguments.size(); ++i) {
        if (operation.arguments[i] == 'j') {
            passed.emplace_back(TextArgument(args, i));
        } else {
            Argument(args, i, Kind::Text, true);
        }
    }
    if (operation.name == "GetDeviceId") passed.emplace_back(kDeviceIdChannel);
    if (operation.name == "InstallAPK") Log::Message("Start Install APK" + TextArgument(args, 0));

    using Tools = AndroidDevTools;
    const std::string method = operation.javaMethod;
    switch (operation.result) {
        case Result::Text:
            return ToValue(Tools::CallJavaStatic<Tools::Text>(javaClass, method, passed));
        case Result::Bool: return Tools::CallJavaStatic<bool>(javaClass, method, passed);
        case Result::Integer: return Tools::CallJavaStatic<std::int32_t>(javaClass, method, passed);
        case Result::None: Tools::CallJavaStatic(javaClass, method, passed);
    }
    return {};
}

}  // namespace

void NativeExtensionBase::Describe(Class<NativeExtensionBase>& c) {
    using Bridge = NativeExtensionBase;
    c.Base<Component>()
        .Summary(
            "The bridge's base layer: the names that need no Java, and the once-only start of "
            "the outside services.")
        .Method("TryCallNative", &Bridge::TryCallNative,
                "as NativeExtension.TryCall, but the device id is asked of Java every time and "
                "\"GetLanguage\" is Java's language, not the engine's")
        .Method("GetValueNative", &Bridge::GetValueNative,
                "a number that describes the sign-in channel, by name: \"sdk_name\" -1, "
                "\"sdk_value\" 1 (the default channel), \"social_type\" 0 (the device); nil for "
                "any other name")
        .Method("IsFunc", &Bridge::IsFunc, "false, whatever the name")
        .Method("isFuncNative", &Bridge::isFuncNative,
                "whether the channel offers an operation of a name; false for every name")
        .Method("GetMacByNetworkInterface", &Bridge::GetMacByNetworkInterface,
                "the hardware address of the first network interface, as text, or \"NULL\" "
                "when there is none or it cannot be read")
        .Method("InitSDKS", &Bridge::InitSDKS,
                "starts the outside services (ads, analytics, sign-in) once per process and "
                "calls the function given when the last has reported; later calls, also after "
                "a restart, call it at once");
}

Value NativeExtensionBase::TryCallNative(const std::string& method, const Arguments&) {
    return method == "GetMacByNetworkInterface" ? Value(GetMacByNetworkInterface()) : Value();
}

Value NativeExtensionBase::GetValueNative(const std::string& name) {
    if (name == "sdk_name") return +TYPE_DEFAULT;
    if (name == "sdk_value") return 0;
    return {};
}

std::string NativeExtensionBase::GetMacByNetworkInterface() const {
    try {
        return Device::Get().HardwareAddress().value_or("NULL");
    } catch (const std::exception&) {
        return "NULL";
    }
}

void NativeExtensionBase::InitSDKS(Action<> finish) {
    if (std::exchange(isInitSDKs, true)) return finish();
    KorvaneSDKAutoInit::Init(std::move(finish));
}

void NativeExtensionBase::OnUpdate() {
    while (const Action<> action = actionQueue->TakeOldest()) Guarded(action);
}

void NativeExtensionBase::ActionQueue::addCallbackFunc(Action<> action) {
    const std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
}

Action<> NativeExtensionBase::ActionQueue::TakeOldest() {
    const std::lock_guard lock(mutex_);
    if (actions_.empty()) return nullptr;
    Action<> oldest = std::move(actions_.front());
    actions_.pop_front();
    return oldest;
}

void NativeExtension::Describe(Class<NativeExtension>& c) {
    c.Base<NativeExtensionBase>()
        .Summary(
            "The bridge to the phone's Java layer, on the persistent object \"Receiver\": an "
            "operation's name and a list of text arguments become one call of the maker's Java "
            "class.")
        .Field("clz_JavaClazz", &NativeExtension::clz_JavaClazz,
               "the name of the Java class that every call goes to")
        .StaticProperty("instance", &Instance,
                        "the bridge, made on first use on an object \"Receiver\" that restarts "
                        "keep")
        .Static("TryCall", &TryCall,
                "calls an operation by name with its arguments in a list and gives its answer "
                "(nil when it has none, or for an unknown name): GetMetaDataValue {key}, "
                "ReportGEvent {key, info}, StartIntent {uri}, IsExistObb, CheckPermission "
                "{permission, failText}, ShowSettings, GetLocale (the country), GetImei, "
                "GetDeviceId (kept in the settings store once known), GetDiskFreeSizeMB, "
                "GetCachePath, GetLanguage (the engine's system language, without Java), "
                "CopyTextToClipboard {text}, GetTextFromClipboard, GetOSVersion, JoinQQGroup "
                "{groupUin, key}, RestartApplication, GetAndroidId, GetSimOperatorName, HasNotch, "
                "IsMoviePlaying, InstallAPK {path}, GetMacAddress, GetOAID, PlayMovie {fileName, "
                "canSkip, isPause} (all sound pauses until the movie ends), JumpToApp "
                "{androidUri, iosUri, webUrl}, ShareImageWithSystem {path, title}, "
                "GetMacByNetworkInterface; Login {onLogin, onError} and Logout {done} call their "
                "first function at once")
        .Static("GetValue", &GetValue,
                "a number that describes the sign-in channel, by name (see GetValueNative), or "
                "nil")
        .Static(
            "IsFunc", [](const std::string& name) { return Instance().isFuncNative(name); },
            "whether the bridge offers an operation of a name; false for every name");
}

NativeExtension& NativeExtension::Instance() {
    if (!_instance) {
        SceneObject& receiver = SceneObject::Create("Receiver");
        receiver.MakePersistent();
        _instance = receiver.AddComponent<NativeExtensionPlugin>();
    }
    return *_instance;
}

Value NativeExtension::TryCall(const std::string& method, const Arguments& args) {
    if (method == "GetLanguage") return App::systemLanguage;
    if (method != "GetDeviceId") return Instance().TryCallNative(method, args);

    if (std::string stored = Settings::GetString(kDeviceIdKey); !stored.empty()) return stored;
    Value id = Instance().TryCallNative(method, args);
    if (!id.IsNil()) Settings::SetString(kDeviceIdKey, std::string(id.AsText()));
    return id;
}

std::string NativeExtension::DeviceId() {
    const Value id = TryCall("GetDeviceId");
    return id.IsNil() ? "" : std::string(id.AsText());
}

Value NativeExtension::TryCallNative(const std::string& method, const Arguments& args) {
    if (method == "PlayMovie") {
        PlayMovie(args);
        return {};
    }
    const Operation* const operation = std::ranges::find(kOperations, method, &Operation::name);
    if (operation != std::end(kOperations)) return Call(clz_JavaClazz, *operation, args);
    return NativeExtensionBase::TryCallNative(method, args);
}

void NativeExtension::PlayMovie(const Arguments& args) {
    const JavaListener listener{
        "com.drovekin.qeld.fun.EventListener",
        [queue = actionQueue](const std::string&) { queue->addCallbackFunc(&FinishMovie); }};
    const std::vector<JavaValue> passed{TextArgument(args, 0),
                                        Argument(args, 1, Kind::Bool).AsBool(), listener};
    Argument(args, 2, Kind::Bool);

    const bool wasPaused = Audio::IsPaused();
    Audio::SetPaused(true);
    try {
        AndroidDevTools::CallJavaStatic(clz_JavaClazz, "playMovie", passed);
    } catch (const Error&) {
        // No movie will end, so nothing else would bring the sound back.
        Audio::SetPaused(wasPaused);
        throw;
    }
}

void NativeExtension::FinishMovie() {
    Log::Message("PlayMovieFinish");
    Audio::SetPaused(false);
}

void NativeExtensionPlugin::Describe(Class<NativeExtensionPlugin>& c) {
    using Plugin = NativeExtensionPlugin;
    c.Base<NativeExtension>()
        .Summary(
            "The default sign-in channel, the bridge that is placed on \"Receiver\": signing in "
            "and out succeed at once, without Java.")
        .Callback("loginCallback", &Plugin::loginCallback,
                  "runs with the message text when the Java layer reports a sign-in to "
                  "\"Receiver\"")
        .Callback("errorCallback", &Plugin::errorCallback,
                  "runs with the message text when the Java layer reports a sign-in error to "
                  "\"Receiver\"")
        .Method("LoginCallback", &Plugin::LoginCallback, kHidden)
        .Method("ErrorCallback", &Plugin::ErrorCallback, kHidden)
        .Method("PlayMovieFinish", &Plugin::PlayMovieFinish, kHidden);
}

Value NativeExtensionPlugin::TryCallNative(const std::string& method, const Arguments& args) {
    if (method == "Login") {
        CallbackArgument(args, 1, true);
        CallbackArgument(args, 0, true)();
        return {};
    }
    if (method == "Logout") {
        CallbackArgument(args, 0, false)();
        return {};
    }
    return NativeExtension::TryCallNative(method, args);
}

Value NativeExtensionPlugin::GetValueNative(const std::string& name) {
    if (name == "sdk_value") return 1;
    if (name == "social_type") return +TYPE_DEVICE;
    return NativeExtension::GetValueNative(name);
}

void NativeExtensionPlugin::LoginCallback(const std::string& msg) {
    Log::Message("LoginCallback ->" + msg);
    loginCallback(msg);
}

void NativeExtensionPlugin::ErrorCallback(const std::string& msg) {
    Log::Message("LoginCallback ->" + msg);
    errorCallback(msg);
}

void LoginResultData::Describe(Class<LoginResultData>& c) {
    c.Summary(
         "A sign-in result for scripts to pass around; the framework neither makes nor reads one.")
        .Constructor<>("a result that has not succeeded")
        .Field("isSuc", &LoginResultData::isSuc, "whether the sign-in succeeded");
}

}  // namespace tarvo

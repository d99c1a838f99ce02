/*
 * Answers Java calls by class and method name out of a table of C++ functions. The constructor
 * fills that table, OpenClass finds a class in it, and the DesktopClass it returns finds the
 * method at each call. Some methods do real work on the computer or ask the Device port; those
 * made by StandIn only log and give a fixed value. A movie is the one call that starts a thread,
 * and the atomic flag is what that thread shares with the callers.
 */
#include "desktop/desktop_java.h"

#include <fmt/core.h>

#include <filesystem>
#include <fstream>

#include "desktop/desktop_device.h"
#include "engine/base/files.h"
#include "engine/base/threads.h"
#include "engine/scene/app.h"
#include "framework/core/cryptograph_helper.h"

namespace tarvo {
namespace {

using Arguments = DesktopJava::Arguments;

class DesktopClass final : public JavaClass {
public:
    DesktopClass(std::string name, const DesktopJava::Methods& methods)
        : name_(std::move(name)), methods_(methods) {}

    JavaValue CallStatic(const std::string& method, Arguments arguments) override {
        const auto found = methods_.find(method);
        if (found == methods_.end()) throw Error(fmt::format("{} has no method {}", name_, method));
        return found->second(arguments);
    }

private:
    std::string name_;
    // Refers into DesktopJava's classes_, so a handle must not outlive that object. Adding other
    // classes leaves the reference valid, as std::map does not move its entries; adding the same
    // name again changes what an open handle finds.
    const DesktopJava::Methods& methods_;
};

// Throws the same error for an index past the end and for a value of another type: nothing is
// converted. The result refers into the caller's arguments.
template <class T>
const T& At(Arguments arguments, std::size_t index) {
    const T* const argument =
        index < arguments.size() ? std::get_if<T>(&arguments[index]) : nullptr;
    if (!argument) throw Error("the Java method does not take these arguments");
    return *argument;
}

// The same for this app on this computer, without giving the computer's own id away.
std::string DeviceId() {
    std::string machine;
    // With the file missing or empty, the data folder's path stands in, so the id then changes
    // when that folder does.
    if (!std::getline(std::ifstream("/etc/machine-id"), machine)) machine = App::dataFolder;
    return CryptographHelper::Md5String(machine + App::identifier);
}

std::string CachePath() {
    const std::string path = JoinPath(App::dataFolder, "cache");
    std::filesystem::create_directories(path);
    return path;
}

std::int32_t FreeMegabytes() {
    // Bytes shifted right by 20 are whole units of 1024 * 1024: 5,368,709,120 free bytes give
    // 5120.
    return TruncateToInt(
        static_cast<double>(std::filesystem::space(App::dataFolder).available >> 20));
}

}  // namespace

DesktopJava::DesktopJava() {
    const std::string none;
    AddClass("com.korvane.ane.NAPI",
             {
                 {"getDeviceId", [](Arguments) { return DeviceId(); }},
                 {"getAndroidId", [](Arguments) { return DeviceId().substr(0, 16); }},
                 {"getCachePath", [](Arguments) { return CachePath(); }},
                 {"getDiskFreeSizeMB", [](Arguments) { return FreeMegabytes(); }},
                 {"getCountry", [](Arguments) { return UserLocale::Current().country; }},
                 {"getLanguage", [](Arguments) { return UserLocale::Current().language; }},
                 {"getOSVersion", [](Arguments) { return App::operatingSystem; }},
                 {"getMacAddress",
                  [](Arguments) { return Device::Get().HardwareAddress().value_or(""); }},
                 {"getTextFromClipboard", [](Arguments) { return Device::Get().ClipboardText(); }},
                 {"copyTextToClipboard",
                  [](Arguments arguments) {
                      Device::Get().SetClipboardText(At<std::string>(arguments, 0));
                      return JavaValue();
                  }},
                 {"hasNotch", [](Arguments) { return false; }},
                 {"isExistObb", [](Arguments) { return false; }},
                 {"isMoviePlaying", [this](Arguments) { return moviePlaying_.load(); }},
                 {"playMovie",
                  [this](Arguments arguments) {
                      PlayMovie(arguments);
                      return JavaValue();
                  }},
                 StandIn("FullScreenRequest"),
                 StandIn("ShowSettings"),
                 StandIn("StartIntent"),
                 StandIn("checkPermission"),
                 StandIn("getImei", none),
                 StandIn("getMetaDataValue", none),
                 StandIn("getOAID", none),
                 StandIn("getSimOperatorName", none),
                 StandIn("installApp", false),
                 StandIn("joinQQGroup", false),
                 StandIn("jumpToApp"),
                 StandIn("reportGEvent"),
                 StandIn("restartApplication"),
                 StandIn("shareImageWithSystem"),
             });
}

std::unique_ptr<JavaClass> DesktopJava::OpenClass(const std::string& name) {
    const auto found = classes_.find(name);
    if (found == classes_.end()) throw Error("there is no Java class " + name);
    return std::make_unique<DesktopClass>(name, found->second);
}

// The arguments are not logged: some are keys.
DesktopJava::Methods::value_type DesktopJava::StandIn(const std::string& method, JavaValue result) {
    // The name and the result are captured by value, because the function stays in the table long
    // after this call returns.
    return {method, [method, result = std::move(result)](Arguments) {
                Log::Message(fmt::format("[stand-in] Java's {} does nothing on a desktop", method));
                return result;
            }};
}

void DesktopJava::PlayMovie(Arguments arguments) {
    // Both arguments are read before any state changes, so a call with the wrong ones throws and
    // leaves the current movie alone.
    const JavaListener& listener = At<JavaListener>(arguments, 2);
    Log::Message(
        fmt::format("[stand-in] the movie {} ends at once", At<std::string>(arguments, 0)));
    // Assigning an empty jthread joins the previous movie's thread. Without that, the old thread
    // could still clear the flag after the next line has set it for the new movie.
    movie_ = {};
    moviePlaying_ = true;
    movie_ = engine::StartThread([this, listener] {
        // Cleared before the callback, so a listener that asks isMoviePlaying hears false.
        moviePlaying_ = false;
        Guarded([&] { listener.callback(""); });
    });
}

}  // namespace tarvo

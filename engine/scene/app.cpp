/*
 * Describes the app and the screen for reflection, and passes changes of pause and focus on to the
 * components. The state is in static members, so there is one app and one screen for the whole
 * process. Quit stops nothing by itself: it records an exit code, which ExitCode() then reports.
 */
#include "engine/scene/app.h"

#include <algorithm>

#include "engine/reflect/class.h"
#include "engine/scene/scene.h"

namespace tarvo::engine {

void Describe(Enum<Platform>& e) {
    // The names are in the order of Platform's enumerators.
    e.Summary("What the app runs on.").Values({"Desktop", "Android"});
}

void App::Describe(Class<App>& c) {
    // targetFrameRate and qualityLevel are the two fields without kReadOnly; appFolder is not
    // described.
    c.Summary("The running app and the device it runs on.")
        .Field("name", &name, kReadOnly, "the app's name, from app.json")
        .Field("identifier", &identifier, kReadOnly, "the app's identifier, from app.json")
        .Field("version", &version, kReadOnly, "the installed app's version, from app.json")
        .Field("dataFolder", &dataFolder, kReadOnly,
               "the writable folder that is kept between runs: downloads, tables, screenshots")
        .Field("shippedFolder", &shippedFolder, kReadOnly,
               "the read-only data folder that was installed with the app")
        .Field("platform", &platform, kReadOnly, "what the app runs on")
        .Field("isHeadless", &isHeadless, kReadOnly,
               "true without a window and a sound device; frames and sound are made all the same")
        .Field("operatingSystem", &operatingSystem, kReadOnly, "the name and version of the system")
        .Field("deviceModel", &deviceModel, kReadOnly, "the device's model")
        .Field("systemLanguage", &systemLanguage, kReadOnly,
               "the system's language, in English: \"English\", \"Chinese\"")
        .Field("targetFrameRate", &targetFrameRate, "the frames a second to aim at")
        .Field("qualityLevel", &qualityLevel,
               "the quality level in use; the content gives the levels their meaning")
        .Static(
            "Quit", [](std::optional<int> exitCode) { Quit(exitCode.value_or(0)); },
            "ends the app after this frame with an exit code, 0 if none is given; the first code "
            "given stands");
}

void App::Quit(int exitCode) {
    // The test is whether a code is there, not whether it is 0: after Quit(0), a later Quit(3)
    // changes nothing.
    if (!exitCode_) exitCode_ = exitCode;
}

void App::SetPaused(bool paused) {
    // No state is kept here, so a second call with the same value tells the components again.
    Scene::Broadcast([paused](Component& component) { component.OnAppPause(paused); });
}

void App::SetFocused(bool focused) {
    Scene::Broadcast([focused](Component& component) { component.OnAppFocus(focused); });
}

void Screen::Describe(Class<Screen>& c) {
    c.Summary("The screen, or the window, that the app draws on.")
        .StaticProperty("width", &Width, "its width, in pixels")
        .StaticProperty("height", &Height, "its height, in pixels");
}

void Screen::Resize(int width, int height) {
    // A side is at least 1, even for a window that reports 0, so dividing by the width or the
    // height cannot be a division by zero.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

}  // namespace tarvo::engine

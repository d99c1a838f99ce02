#include "engine/scene/app.h"

#include <algorithm>

#include "engine/reflect/class.h"
#include "engine/scene/scene.h"

namespace tarvo::engine {

void Describe(Enum<Platform>& e) { e.Values({"Desktop", "Android"}); }

void App::Describe(Class<App>& c) {
    c.Field("name", &name, kReadOnly)
        .Field("identifier", &identifier, kReadOnly)
        .Field("version", &version, kReadOnly)
        .Field("dataFolder", &dataFolder, kReadOnly)
        .Field("shippedFolder", &shippedFolder, kReadOnly)
        .Field("platform", &platform, kReadOnly)
        .Field("isHeadless", &isHeadless, kReadOnly)
        .Field("operatingSystem", &operatingSystem, kReadOnly)
        .Field("deviceModel", &deviceModel, kReadOnly)
        .Field("systemLanguage", &systemLanguage, kReadOnly)
        .Field("targetFrameRate", &targetFrameRate)
        .Field("qualityLevel", &qualityLevel)
        .Static("Quit", [](std::optional<int> exitCode) { Quit(exitCode.value_or(0)); });
}

void App::Quit(int exitCode) {
    if (!exitCode_) exitCode_ = exitCode;
}

void App::SetPaused(bool paused) {
    Scene::Broadcast([paused](Component& component) { component.OnAppPause(paused); });
}

void App::SetFocused(bool focused) {
    Scene::Broadcast([focused](Component& component) { component.OnAppFocus(focused); });
}

void Screen::Describe(Class<Screen>& c) {
    c.StaticProperty("width", &Width).StaticProperty("height", &Height);
}

void Screen::Resize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

}  // namespace tarvo::engine

/*
 * Packs the sample game, starts it in this process and drives it from window to window by running
 * frames. The two servers are members, so they already have their ports when the constructor's
 * body writes them into the game's configuration.
 */
#include "tests/support/sample_game.h"

#include <fmt/core.h>

#include <filesystem>

#include "desktop/desktop_ports.h"
#include "engine/content/installed_app.h"
#include "engine/render/display.h"
#include "engine/scene/app.h"
#include "engine/scene/frame.h"
#include "framework/platform/main_task_dispatcher.h"
#include "framework/ui/controls/mediator.h"
#include "tests/support/gestures.h"

namespace tarvo {
namespace {

Mediator* FindWindow(std::string_view name) {
    for (const auto& object : Scene::Objects()) {
        if (object->Name() != name || !object->IsActiveInHierarchy()) continue;
        if (auto* const window = object->GetComponent<Mediator>()) return window;
    }
    return nullptr;
}

}  // namespace

SampleGame::SampleGame(int width, int height) : web_({.updateFolder = app_.folder.Path("update")}) {
    using enum std::filesystem::copy_options;
    // TestApp has already written an app.json and a launcher into this folder, hence
    // overwrite_existing. The server configuration must follow the copy, which could replace it,
    // and precede Pack, which takes it in.
    std::filesystem::copy(SourcePath("sample/game"), app_.folder.Path("source"),
                          recursive | overwrite_existing);
    app_.Write("scripts/config/server.lua",
               fmt::format("return {{ host = '127.0.0.1', linkPort = {}, httpPort = {} }}",
                           link_.Port(), web_.Port()));
    app_.Pack();

    InstalledApp::Open(app_.folder.Path("app"));
    InstallDesktopPorts();
    Frame::Listen(FramePhase::Shutdown, UninstallDesktopPorts);
    Screen::Resize(width, height);
    Display::Open();
    MainTaskDispatcher::CheckInstance();
    InstalledApp::BuildScene(0);
    AwaitWindow("Menu");
}

void SampleGame::AwaitWindow(std::string_view name) {
    // A window counts once "Loading" is gone too, so "Loading" itself cannot be awaited: that
    // would end in the Error after 2000 frames.
    for (int frame = 0; !FindWindow(name) || FindWindow("Loading"); ++frame) {
        if (frame == 2000) throw Error(fmt::format("the window {} did not open", name));
        Frame::Run();
    }
    Frame::Run();
}

void SampleGame::OpenPage(std::string_view name) {
    // The menu must be open, as FindWindow's result is used unchecked.
    Click(CenterOf(*FindWindow("Menu")->Get<Component>(std::string(name))));
    AwaitWindow(name);
}

}  // namespace tarvo

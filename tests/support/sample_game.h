// The sample game, packed and started in this process as the player would, with servers of its own.
// For the lifetime of an EngineTest.
#pragma once

#include "sample/server/link_server.h"
#include "sample/server/web_service.h"
#include "tests/support/test_app.h"

namespace tarvo {

class SampleGame {
public:
    SampleGame(int width, int height);

    // Each runs frames until the window is there, and is an Error if it does not come.
    static void AwaitWindow(std::string_view name);
    // Taps the page's tile in the menu.
    static void OpenPage(std::string_view name);

private:
    TestApp app_;
    sample::LinkServer link_;
    sample::WebService web_;
};

}  // namespace tarvo

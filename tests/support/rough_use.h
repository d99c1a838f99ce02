// The fixture of tests that throw seeded garbage at the whole system. Errors are what they expect;
// they fail by crashing, by a sanitizer's report, or by a step that does not end. Each step is
// printed before it is taken, so the last lines of a failure say what led to it.
//
// TARVO_SEED=7 tries other garbage than the usual.
#pragma once

#include <filesystem>
#include <list>
#include <random>

#include "tests/support/environment.h"
#include "tests/support/gestures.h"
#include "tests/support/web_server.h"

namespace tarvo {

// A small, valid file of every asset format.
const Archive::Files& AssetsOfEveryKind();

class RoughUseTest : public UiTest {
protected:
    // The working directory becomes a temporary folder, and `web` the proxy of every web request,
    // so that no made-up address is even looked up.
    RoughUseTest();
    void TearDown() override;

    static unsigned Seed();
    // Ends the process unless the next step is announced in good time.
    static void Announce(std::string_view step);

    // From 0 to `count` - 1.
    std::size_t Below(std::size_t count) { return random() % count; }
    bool OneIn(std::size_t count) { return Below(count) == 0; }
    const auto& Pick(const auto& choices) { return choices[Below(std::size(choices))]; }

    // A drawn frame with some input in it. Now and then it is a long one.
    void Stir();
    // A camera, the canvas and the event system, in place of whatever the scene has come to.
    void RenewScene();

    std::mt19937 random{Seed()};
    WebServer web;

private:
    // Both are put back at the end.
    std::filesystem::path startedIn_ = std::filesystem::current_path();
    std::list<ScopedVariable> proxies_;
    bool isPressed_ = false;
};

}  // namespace tarvo

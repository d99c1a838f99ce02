// The desktop player: it opens an installed app, stands in for the phone, and runs the frames.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/scene/app.h"

namespace tarvo {

struct PlayerOptions {
    std::string app;
    // Empty for the app's own under the XDG data home.
    std::string dataFolder;
    int width = 450;
    int height = 900;
    bool headless = false;
    engine::Platform platform = engine::Platform::Desktop;
    std::optional<std::int64_t> frames;
    std::optional<double> fixedStep;
    std::optional<std::uint32_t> seed;
    std::string inputFile;
    std::string screenshotFile;
};

// Gives the exit status: the app's own, or 1 if it cannot start. Stopped by SIGINT or SIGTERM, it
// quits in order and then dies by that signal.
int Play(const PlayerOptions& options);

}  // namespace tarvo

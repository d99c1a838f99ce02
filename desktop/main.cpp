/*
 * Turns the command line into a PlayerOptions and hands it to Play, whose result becomes the exit
 * status. DescribeOptions ties each option to a field, and the parse then fills the fields in, so
 * a field keeps its default when its option is not given. A usage error ends the program before
 * the player starts.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>

#include "desktop/player.h"

namespace {

using tarvo::PlayerOptions;
using tarvo::engine::Platform;

void ReadSize(const std::string& text, PlayerOptions& options) {
    constexpr int kLargestSide = 8192;
    char rest = 0;
    // Exactly two conversions must succeed. "750x1500" gives 2; "750x1500px" gives 3, because %c
    // catches what is left over; "750" gives 1. At most five characters are read for each side, so
    // neither can overflow an int before the range check.
    if (std::sscanf(text.c_str(), "%5dx%5d%c", &options.width, &options.height, &rest) != 2 ||
        std::min(options.width, options.height) < 1 ||
        std::max(options.width, options.height) > kLargestSide) {
        throw CLI::ValidationError("--size", "expected a size such as 750x1500, got " + text);
    }
}

// The options and the lambdas keep references to `options`, which therefore has to outlive the
// parse.
void DescribeOptions(CLI::App& command, PlayerOptions& options) {
    command.add_option("APP", options.app, "A folder that tarvo-pack has built")->required();
    command
        .add_option("--data", options.dataFolder,
                    "The writable data folder (default: under the XDG data home)")
        ->type_name("DIR");
    command
        .add_option_function<std::string>(
            "--size", [&](const std::string& text) { ReadSize(text, options); },
            "The size of the screen (default: 450x900 in a window, 750x1500 headless)")
        ->type_name("WxH");
    command.add_flag("--headless", options.headless,
                     "Draw and mix without a window or a sound device");
    command
        .add_option_function<std::string>(
            "--platform",
            [&](const std::string& name) {
                // Anything but "android" means the desktop here; the IsMember check below is what
                // turns other names away.
                options.platform = name == "android" ? Platform::Android : Platform::Desktop;
            },
            "What the app is told that it runs on")
        ->check(CLI::IsMember({"desktop", "android"}));
    // The empty description keeps the validator's own text out of the help, which then shows just
    // N.
    command.add_option("--frames", options.frames, "Quit after this many frames")
        ->type_name("N")
        ->check(CLI::NonNegativeNumber.description(""));
    // Zero is accepted and still counts as a fixed step, because the player tests whether the
    // option was given and not its value.
    command
        .add_option("--fixed-step", options.fixedStep,
                    "Move every clock by this much a frame, without pacing")
        ->type_name("SECONDS")
        ->check(CLI::Range(0.0, 3600.0).description(""));
    command
        .add_option("--seed", options.seed,
                    "Seed the random numbers of the engine and of Lua's math.random (default: 1 "
                    "with --fixed-step, else a new seed each run). Server answers, the wall "
                    "clock (os.time, LuaHelper.GetMillisecond) and other threads still differ "
                    "between runs")
        ->type_name("N");
    command.add_option("--input", options.inputFile, "Replay the input in these JSON lines")
        ->type_name("FILE");
    command.add_option("--screenshot", options.screenshotFile, "Save the last frame as PNG")
        ->type_name("FILE");
}

}  // namespace

int main(int argc, char** argv) {
    // The terminal is the engine's log, which says plainly when there is no sound device; OpenAL's
    // own lines, which it reads this setting for once, come when the user asks for them. Set before
    // any thread starts.
    setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
    PlayerOptions options;
    CLI::App command("Plays an app.", "tarvo");
    DescribeOptions(command, options);
    command.footer(
        "The first SIGINT or SIGTERM (Ctrl-C) stops the script that runs, with an error at its\n"
        "place and its traceback in the log, and quits in order; then the player dies by that\n"
        "signal. A second one ends it at once.");
    try {
        command.parse(argc, argv);
    } catch (const CLI::ParseError& usage) {
        // Asking for help is also thrown as a ParseError, but its exit code is 0. Every real usage
        // error becomes 2, which keeps it apart from the 1 that Play gives when the app cannot
        // start.
        return command.exit(usage) == 0 ? 0 : 2;
    }
    // The defaults in PlayerOptions are for a window, so a headless run takes the engine's own
    // screen size. The count is tested and not the numbers, so that an explicit --size 450x900 is
    // kept.
    if (options.headless && command.count("--size") == 0) {
        options.width = tarvo::engine::Screen::Width();
        options.height = tarvo::engine::Screen::Height();
    }
    return tarvo::Play(options);
}

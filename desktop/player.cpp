#include "desktop/player.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "build_settings.h"
#include "desktop/desktop_device.h"
#include "desktop/desktop_ports.h"
#include "engine/base/files.h"
#include "engine/base/random.h"
#include "engine/content/installed_app.h"
#include "engine/input/input_replay.h"
#include "engine/input/system_events.h"
#include "engine/render/display.h"
#include "engine/render/held_frame.h"
#include "engine/scene/frame.h"
#include "engine/script/interrupt.h"
#include "framework/app/all_types.h"
#include "framework/app/edition_trial.h"
#include "framework/core/folder_switch.h"
#include "framework/core/prelude.h"
#include "framework/platform/main_task_dispatcher.h"

namespace tarvo {
namespace {

volatile std::sig_atomic_t interrupted = 0;

// The first interrupt stops the script that runs, if one does, and quits in order; a second one
// of either kind ends the process at once.
void HandleSignals() {
    std::signal(SIGPIPE, SIG_IGN);
    for (const int number : {SIGINT, SIGTERM}) {
        std::signal(number, [](int received) {
            interrupted = received;
            std::signal(SIGINT, SIG_DFL);
            std::signal(SIGTERM, SIG_DFL);
            ScriptInterrupt::Request(received);
        });
    }
}

// For tests of what a kill leaves behind: the player kills itself when a folder switch reaches the
// step that TARVO_KILL_AT_SWITCH_STEP names. Only a test build has it.
void KillAtSwitchStep() {
    if constexpr (!settings::kTestHooks) return;
    const char* const step = std::getenv("TARVO_KILL_AT_SWITCH_STEP");
    if (!step || !*step) return;
    FolderSwitch::onStep = [named = std::string(step)](std::string_view reached) {
        if (reached == named) std::raise(SIGKILL);
    };
}

// Dies by the signal, as programs are expected to, so that a shell or a loop that ran the player
// sees the interrupt and stops too.
[[noreturn]] void EndBy(int signal) {
    std::fflush(nullptr);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}

std::string DefaultDataFolder() {
    const char* const dataHome = std::getenv("XDG_DATA_HOME");
    const char* const home = std::getenv("HOME");
    if (!(dataHome && *dataHome) && !home) throw Error("there is no home folder: give --data");
    std::string name = App::identifier;
    std::ranges::replace(name, '/', '_');
    if (!IsPlainFileName(name))
        throw Error("the app's identifier cannot name a folder: give --data");
    const std::string base = dataHome && *dataHome ? dataHome : JoinPath(home, ".local/share");
    return JoinPath(base, "tarvo/" + name);
}

// One player at a time owns a data folder, for its life: a second one would change the downloaded
// content under the first. The second one waits, and says so; a signal stops its wait.
void HoldDataFolder(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) throw Error(fmt::format("cannot open {}", folder));
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) return;
    Log::Message(fmt::format("another player uses {}; this one waits until it ends", folder));
    while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (interrupted) throw Error("the wait for the data folder was interrupted");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void Start(const PlayerOptions& options) {
    RegisterAllTypes();
    InstalledApp::Open(options.app);
    const std::string data = options.dataFolder.empty() ? DefaultDataFolder() : options.dataFolder;
    std::filesystem::create_directories(data);
    App::dataFolder = std::filesystem::canonical(data);
    HoldDataFolder(App::dataFolder);
    App::platform = options.platform;
    App::isHeadless = options.headless;
    DescribeThisComputer();
    InstallDesktopPorts();
    Screen::Resize(options.width, options.height);
    if (options.fixedStep) Time::SetFixedStep(*options.fixedStep);
    // A fixed clock makes a run reproducible, and so does the same random sequence.
    constexpr std::uint32_t kFixedClockSeed = 1;
    if (options.seed || options.fixedStep) Random::Seed(options.seed.value_or(kFixedClockSeed));
    Display::Open();
    if (!options.screenshotFile.empty()) Display::KeepFrames();
    MainTaskDispatcher::CheckInstance();
    InstalledApp::BuildScene(0);
}

void RunFrames(const PlayerOptions& options) {
    using Clock = std::chrono::steady_clock;
    std::optional<InputReplay> replay;
    if (!options.inputFile.empty()) replay.emplace(options.inputFile);
    Clock::time_point nextFrame = Clock::now();
    while (!App::ExitCode() && !interrupted && Time::Frame() != options.frames) {
        PumpSystemEvents();
        if (replay) replay->Feed();
        Frame::Run();
        if (options.fixedStep || App::targetFrameRate <= 0) continue;
        const auto period = Clock::duration(std::chrono::seconds(1)) / App::targetFrameRate;
        nextFrame = std::max(nextFrame + period, Clock::now());
        // Shown before the pause, not after it.
        HeldFrame::Show();
        std::this_thread::sleep_until(nextFrame);
    }
}

void SaveScreenshot(const std::string& path) { WriteFile(path, EncodePng(Display::ReadScreen())); }

}  // namespace

int Play(const PlayerOptions& options) {
    HandleSignals();
    KillAtSwitchStep();
    const bool ran = Succeeds([&] {
        Start(options);
        RunFrames(options);
        EditionTrial::EndsInOrder();
        if (!options.screenshotFile.empty()) SaveScreenshot(options.screenshotFile);
    });
    Frame::Shutdown();
    UninstallDesktopPorts();
    if (!ran) return 1;
    if (App::ExitCode()) return *App::ExitCode();
    if (interrupted) EndBy(interrupted);
    return 0;
}

}  // namespace tarvo

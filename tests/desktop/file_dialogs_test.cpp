#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/core.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "desktop/desktop_file_dialogs.h"
#include "engine/base/files.h"
#include "engine/base/scope_exit.h"
#include "tests/support/test_app.h"
#include "tests/support/virtual_display.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

TEST(DesktopFileDialogsTest, WithoutAChooserTheDialogSaysSoAndCountsAsCancelled) {
    const char* const path = std::getenv("PATH");
    const std::string kept = path ? path : "";
    setenv("PATH", "/nonexistent", 1);
    DesktopFileDialogs dialogs;
    std::vector<std::string> lines;
    const ListenerId listener =
        Log::AddListener([&](const LogEntry& entry) { lines.emplace_back(entry.text); });
    EXPECT_EQ(dialogs.AskSave({"保存项目", "/tmp", {{"txt (*.txt)", "*.txt"}}, "txt"}), "");
    Log::RemoveListener(listener);
    setenv("PATH", kept.c_str(), 1);
    EXPECT_THAT(lines, ElementsAre(HasSubstr("no file chooser for \"保存项目\"")));
}

struct ToolResult {
    // -1 for one that did not start or did not end in time.
    int status = -1;
    std::string output;
};

// A short-lived helper program, given `bound` to end in: past that it is killed. Its standard
// output is what it answers; its error stream is dropped.
ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments,
                   Clock::duration bound = 20s) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const bool started =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    const ScopeExit closed([&] { close(out[0]); });
    if (!started) return {};

    ToolResult result;
    const Clock::time_point deadline = Clock::now() + bound;
    bool ended = false;
    for (char buffer[4096]; !ended && PollOnce(out[0], deadline);) {
        const ssize_t count = read(out[0], buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        ended = count <= 0;
        if (count > 0) result.output.append(buffer, count);
    }
    if (!ended) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Answers the file choosers on the display, one after the other, as a person at the keyboard
// does, through xdotool. A key sent in the same call that finds a window arrives as an event that
// the toolkit ignores, so every step is a call of its own. Poll it until it is done; it never
// waits long itself, so that a player that ends early is seen at once.
class ChooserHand {
public:
    struct Answer {
        // Typed into the name field first, unless empty.
        std::string typed;
        std::string key;
    };

    ChooserHand(std::string xdotool, std::vector<Answer> answers, Clock::duration bound)
        : xdotool_(std::move(xdotool)),
          answers_(std::move(answers)),
          deadline_(Clock::now() + bound) {}

    // Takes the next step if it is due. True once the hand gives up: see Trouble.
    bool Poll() {
        usleep(20000);
        if (Done()) return Clock::now() > deadline_ && Fail("the player did not end");
        if (Clock::now() > deadline_) return Fail("time out");
        const std::set<std::string> windows = VisibleWindows();
        if (window_.empty()) {
            if (windows.empty()) return false;
            window_ = *windows.begin();
            interval_ = 1s;
            std::string title = Run({"getwindowname", window_}).output;
            if (title.ends_with('\n')) title.pop_back();
            titles_.push_back(title);
            const std::string& typed = answers_[titles_.size() - 1].typed;
            if (!typed.empty() && !(Focus() && Run({"type", "--delay", "20", typed}).status == 0))
                return Fail("cannot type into " + title);
            Press();
            return false;
        }
        // An id may come again, on a later chooser, but only once this one has gone.
        if (!windows.contains(window_)) {
            window_.clear();
            return false;
        }
        if (Clock::now() > pressAgain_) Press();
        return false;
    }

    bool Done() const { return window_.empty() && titles_.size() == answers_.size(); }
    const std::vector<std::string>& Titles() const { return titles_; }
    const std::string& Trouble() const { return trouble_; }

private:
    // The chooser sometimes takes the first key as the end of typing and only the next as the
    // answer, so the key goes again while the window stays, at growing intervals. A window that
    // has just gone takes no key; the next poll sees that it has gone.
    void Press() {
        if (Focus()) Run({"key", answers_[titles_.size() - 1].key});
        pressAgain_ = Clock::now() + interval_;
        interval_ *= 2;
    }

    bool Focus() const { return Run({"windowfocus", "--sync", window_}).status == 0; }

    ToolResult Run(const std::vector<std::string>& arguments) const {
        return RunTool(xdotool_, arguments);
    }

    std::set<std::string> VisibleWindows() const {
        std::set<std::string> windows;
        std::istringstream lines(Run({"search", "--onlyvisible", "--class", "zenity"}).output);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty()) windows.insert(line);
        }
        return windows;
    }

    bool Fail(std::string trouble) {
        trouble_ = std::move(trouble);
        return true;
    }

    std::string xdotool_;
    std::vector<Answer> answers_;
    Clock::time_point deadline_;
    std::string window_;
    std::vector<std::string> titles_;
    std::string trouble_;
    Clock::time_point pressAgain_;
    Clock::duration interval_;
};

// The tile tools in the real player, with the real chooser on a display of the test's own: a tile
// file is opened and saved again, then both dialogs are cancelled.
TEST(DesktopFileDialogsTest, TheTileToolsOpenAndSaveThroughTheRealChooserAndHearItsCancel) {
    const std::string xvfb = OnPath("Xvfb"), zenity = OnPath("zenity"), xdotool = OnPath("xdotool");
    if (xvfb.empty() || zenity.empty() || xdotool.empty())
        GTEST_SKIP() << "needs Xvfb, zenity and xdotool on the path";
    const VirtualDisplay display(xvfb);

    // A home whose path is not ASCII, and the chooser's own settings beside it. Its name field
    // shows from the start, and a name typed there is taken in the working folder, where the
    // player starts: typing a "/" or a "~" makes the chooser lose the key after it. This desktop
    // has no session bus, and says so: asked to start one for a display, the bus library leaks.
    const TempFolder desk;
    const std::string home = desk.Path("家 园");
    desk.Write("config/glib-2.0/settings/keyfile",
               "[org/gtk/settings/file-chooser]\nlocation-mode='filename-entry'\n"
               "startup-mode='cwd'\n");
    for (const auto& [name, value] :
         {std::pair{"DISPLAY", display.Name()},
          {"GDK_BACKEND", "x11"},
          {"HOME", home},
          {"XDG_CONFIG_HOME", desk.Path("config")},
          {"XDG_DATA_HOME", desk.Path("data")},
          {"XDG_CACHE_HOME", desk.Path("cache")},
          {"GSETTINGS_BACKEND", "keyfile"},
          {"NO_AT_BRIDGE", "1"},
          {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + desk.Path("no-bus")}}) {
        setenv(name, value.c_str(), 1);
    }
    unsetenv("WAYLAND_DISPLAY");

    // Longer than any one read, in characters of one to four bytes, with both kinds of line end.
    std::string tiles;
    for (int row = 0; tiles.size() < 200000; ++row)
        tiles += fmt::format("{} 草地 🌲 tile é{}", row, row % 2 ? "\r\n" : "\n");
    desk.Write("家 园/tiles 1.txt", tiles);

    // A step that fails still ends the player at once, so that the test need not wait out its
    // bound.
    const TestApp app(R"(
        local ok, failure = pcall(function()
            local opened = TilesEditorManager.LoadTilesFile()
            print("opened " .. opened)
            local text = TilesEditorManager.ReadTilesFile(opened)
            print("saved " .. tostring(TilesEditorManager.SaveTilesFile(text)))
            print("opening cancelled [" .. TilesEditorManager.LoadTilesFile() .. "]")
            print("saving cancelled " .. tostring(TilesEditorManager.SaveTilesFile("never")))
        end)
        if not ok then print(failure) end
        Engine.App.Quit(ok and 3 or 4))");
    app.Pack();

    ChooserHand hand(
        xdotool, {{"tiles 1.txt", "Return"}, {"level", "Return"}, {"", "Escape"}, {"", "Escape"}},
        150s);
    const fs::path started = fs::current_path();
    fs::current_path(home);
    const ProgramResult run = [&] {
        const ScopeExit back([&] { fs::current_path(started); });
        return app.Run(10, {}, [&] { return hand.Poll(); });
    }();

    EXPECT_EQ(hand.Trouble(), "");
    EXPECT_TRUE(hand.Done());
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_THAT(hand.Titles(),
                ElementsAre("Open File Dialog", "保存项目", "Open File Dialog", "保存项目"));
    EXPECT_THAT(run.output, HasSubstr("opened " + home + "/tiles 1.txt\n"));
    // Saved where the dialog opened, the app's folder, with the default extension.
    const std::string saved = app.folder.Path("app/level.txt");
    ASSERT_TRUE(FileExists(saved)) << run.output;
    EXPECT_TRUE(AsText(ReadFile(saved)) == tiles) << "the tile file came back changed";
    EXPECT_THAT(run.output, HasSubstr("saved true"));
    EXPECT_THAT(run.output, HasSubstr("opening cancelled []"));
    EXPECT_THAT(run.output, HasSubstr("saving cancelled false"));
    EXPECT_THAT(run.output, HasNoErrorLine());
    EXPECT_THAT(run.output, ::testing::Not(HasSubstr("file chooser")));
}

}  // namespace
}  // namespace tarvo

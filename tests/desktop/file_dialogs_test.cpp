#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/core.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <set>
#include <sstream>

#include "desktop/desktop_file_dialogs.h"
#include "engine/base/child_process.h"
#include "engine/base/files.h"
#include "engine/base/scope_exit.h"
#include "tests/support/environment.h"
#include "tests/support/test_app.h"
#include "tests/support/virtual_display.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

TEST(DesktopFileDialogsTest, WithoutAChooserTheDialogSaysSoAndCountsAsCancelled) {
    const ScopedVariable path("PATH", "/nonexistent");
    DesktopFileDialogs dialogs;
    std::vector<std::string> lines;
    const ListenerId listener =
        Log::AddListener([&](const LogEntry& entry) { lines.emplace_back(entry.text); });
    EXPECT_EQ(dialogs.AskSave({"保存项目", "/tmp", {{"txt (*.txt)", "*.txt"}}, "txt"}), "");
    Log::RemoveListener(listener);
    EXPECT_THAT(lines, ElementsAre(HasSubstr("no file chooser for \"保存项目\"")));
}

// A chooser that keeps the arguments that it got in a file beside itself, prints FAKE_ANSWER and
// exits with FAKE_STATUS.
constexpr std::string_view kFakeChooser = R"(#!/bin/sh
printf '%s\0' "$@" > "$0.got"
printf '%b' "$FAKE_ANSWER"
exit "${FAKE_STATUS:-0}"
)";

std::vector<std::string> ArgumentsGot(const std::string& chooser) {
    std::vector<std::string> arguments;
    if (!FileExists(chooser + ".got")) return arguments;
    const std::string got = ReadTextFile(chooser + ".got");
    for (std::size_t start = 0; start < got.size();) {
        const std::size_t end = got.find('\0', start);
        arguments.push_back(got.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

TEST(DesktopFileDialogsTest, EachChooserIsAskedInItsOwnWordsAndItsAnswerIsTaken) {
    const FileQuestion open{"打开", "/data/关卡", {{"txt (*.txt)", "*.txt"}, {"all", "*"}}, "txt"};
    const FileQuestion save{"保存项目", "", {{"txt (*.txt)", "*.txt"}}, "txt"};
    const FileQuestion plainSave{"保存项目", "", {}, ""};
    using Words = std::vector<std::string>;
    const struct {
        const char* chooser;
        bool both;
        const FileQuestion& question;
        bool saves;
        const char* answer;
        int status;
        Words got;
        const char* result;
        const char* warning;
    } cases[] = {
        {"zenity", false, open, false, "/data/关卡/a b.txt\n", 0,
         Words{"--file-selection", "--title=打开", "--filename=/data/关卡/",
               "--file-filter=txt (*.txt) | *.txt", "--file-filter=all | *"},
         "/data/关卡/a b.txt", nullptr},
        {"zenity", true, save, true, "level\r\n", 0,
         Words{"--file-selection", "--title=保存项目", "--save", "--confirm-overwrite",
               "--file-filter=txt (*.txt) | *.txt"},
         "level.txt", nullptr},
        {"kdialog", false, open, false, "/x/y.txt\n", 0,
         Words{"--title", "打开", "--getopenfilename", "/data/关卡", "*.txt|txt (*.txt)\n*|all"},
         "/x/y.txt", nullptr},
        {"kdialog", false, plainSave, true, "/x/level\n", 0,
         Words{"--title", "保存项目", "--getsavefilename", ".", ""}, "/x/level", nullptr},
        {"zenity", false, save, true, "", 1, Words{}, "", nullptr},
        {"kdialog", false, open, false, "/x/y.txt\n", 3, Words{}, "",
         "the file chooser for \"打开\" failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.chooser) + " for " + c.question.title);
        const TempFolder bin;
        for (const char* name : {"zenity", "kdialog"}) {
            if (name != std::string_view(c.chooser) && !c.both) continue;
            fs::permissions(bin.Write(name, kFakeChooser), fs::perms::owner_all);
        }
        const ScopedVariable path("PATH", bin.Path()), display("DISPLAY", ":0"),
            answer("FAKE_ANSWER", c.answer), status("FAKE_STATUS", std::to_string(c.status));
        std::vector<std::string> warnings;
        const ListenerId listener =
            Log::AddListener([&](const LogEntry& entry) { warnings.emplace_back(entry.text); });
        DesktopFileDialogs dialogs;
        const std::string chosen =
            c.saves ? dialogs.AskSave(c.question) : dialogs.AskOpen(c.question);
        Log::RemoveListener(listener);

        EXPECT_EQ(chosen, c.result);
        if (!c.got.empty()) {
            EXPECT_EQ(ArgumentsGot(bin.Path(c.chooser)), c.got);
        }
        // kdialog is asked only where there is no zenity.
        if (c.both) {
            EXPECT_THAT(ArgumentsGot(bin.Path("kdialog")), IsEmpty());
        }
        EXPECT_EQ(warnings,
                  c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
    }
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
            // Each chooser is a process of its own, answered once: a window of one already
            // answered, seen again while it closes or after a poll that missed it, is not the next.
            for (const std::string& window : windows) {
                const std::string pid = PidOf(window);
                if (!pid.empty() && !answered_.contains(pid)) {
                    window_ = window;
                    windowPid_ = pid;
                    break;
                }
            }
            if (window_.empty()) return false;
            answered_.insert(windowPid_);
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
        // An id may come again, on a later chooser, but only once this one has gone; the next
        // chooser may come between two polls. A process that cannot be told is asked again.
        const std::string pid = windows.contains(window_) ? PidOf(window_) : "";
        if (!windows.contains(window_) || (!pid.empty() && pid != windowPid_)) {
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
    // answer, so the key goes again while the window stays, at growing intervals. The key is sent
    // to this chooser's window, found by its process in the same call that presses the key: a
    // chooser that has just gone takes no key, where a key sent to whatever has the focus, or to
    // its window's id, which the next chooser's window may take, could answer the next chooser.
    void Press() {
        Run({"search", "--onlyvisible", "--pid", windowPid_, "--class", "zenity", "windowfocus",
             "--sync", "%1", "key", "--window", "%1", answers_[titles_.size() - 1].key});
        pressAgain_ = Clock::now() + interval_;
        interval_ *= 2;
    }

    bool Focus() const { return Run({"windowfocus", "--sync", window_}).status == 0; }

    // The process that shows a window, as the window says; empty if it is gone.
    std::string PidOf(const std::string& window) const {
        std::string pid = Run({"getwindowpid", window}).output;
        while (!pid.empty() && pid.back() == '\n') pid.pop_back();
        return pid;
    }

    // A short-lived tool: past its bound it is killed.
    ChildResult Run(const std::vector<std::string>& arguments) const {
        return RunChild(xdotool_, arguments, 20s);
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
    std::string windowPid_;
    std::set<std::string> answered_;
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
    std::list<ScopedVariable> desktop;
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
        desktop.emplace_back(name, value);
    }
    desktop.emplace_back("WAYLAND_DISPLAY", std::nullopt);
    // The player runs in the C locale, whose characters are ASCII alone, as on a fresh machine or
    // in a service: the chooser must still read the title and give back the path as they are.
    desktop.emplace_back("LANG", "C");
    for (const char* name : {"LC_ALL", "LC_CTYPE"}) desktop.emplace_back(name, std::nullopt);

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
    EXPECT_EQ(run.status, 3) << run.output;
    // Every chooser came and was answered. The player may end on the last answer before the hand
    // has seen that chooser go, so that is not asked.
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

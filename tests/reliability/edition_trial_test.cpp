// The real player switching in a new edition of its downloaded content and trying it: errors of its
// own code at any time of its trial, starts that end early, a launcher that never returns, signals,
// a refusal list that cannot be written, and errors that are not the edition's.

#include <fmt/core.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "engine/base/files.h"
#include "framework/assets/asset_bundle_path_define.h"
#include "tests/support/environment.h"
#include "tests/support/immutable.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

constexpr int kKilled = 128 + SIGKILL;
constexpr int kFrames = 600;
// Seconds of frames, at the test's step of 1/64 s: 128 frames.
constexpr std::string_view kTrial = "2";

// The shipped launcher switches in the edition in the download folder while the one that runs is
// not the one offered; then it carries on, and fails if asked to.
constexpr std::string_view kShipped = R"(
    local paths, data = AssetBundlePathDefine, Engine.App.dataFolder
    local offer = Loader.BlockLoadText(LuaHelper.PathCombine(data, "offer"))
    print("the shipped launcher runs " .. AppConfig.instance.version)
    if offer and offer ~= AppConfig.instance.version and
        LuaHelper.CopyDirectory(paths.downloadTmpPath, paths.deCompressPath) then
        return LuaHelper.ReStart()
    end
    print("the shipped launcher carries on")
    if LuaHelper.FileExists(LuaHelper.PathCombine(data, "fail")) then
        error("the shipped launcher fails")
    end)";

// The app ships edition 1.0.1, and edition 1.0.2, with the launcher that a case gives, lies
// downloaded and offered.
class EditionTrialTest : public testing::Test {
protected:
    void Offer(std::string_view launcher, bool withScripts = true) {
        for (const auto& [app, content] : {std::pair{&shipped, "1.0.1"}, {&edition, "1.0.2"}}) {
            app->Write("app.json", fmt::format(R"({{"name": "Test", "version": "1.0.1",
                                                   "contentVersion": "{}"}})",
                                               content));
            app->Write("bundles/story.txt", fmt::format("story {}", content));
        }
        edition.Write(
            "scripts/launcher.lua",
            fmt::format("print('the edition runs')\nlocal data = Engine.App.dataFolder\n"
                        "local function Asked(name)\n"
                        "  return LuaHelper.FileExists(LuaHelper.PathCombine(data, name))\n"
                        "end\n{}",
                        launcher));
        edition.Pack();
        if (!FolderExists(shipped.folder.Path("app"))) shipped.Pack();
        fs::create_directories(shipped.folder.Path("data"));
        fs::copy(edition.folder.Path("update"), shipped.folder.Path("data/download_tmp"));
        if (!withScripts) {
            for (const auto& entry :
                 fs::directory_iterator(shipped.folder.Path("data/download_tmp")))
                if (entry.path().extension() == ".bytes") fs::remove(entry.path());
        }
        shipped.folder.Write("data/offer", "1.0.2");
    }

    ProgramResult Run(int frames = kFrames, const Callback<bool()>& killWhen = nullptr) const {
        return shipped.Run(frames, {}, killWhen);
    }

    // Sends a signal once `when` holds, and lets the player end as it will.
    ProgramResult RunSignalled(int signal, const Callback<bool()>& when) const {
        const std::vector<std::string> arguments{shipped.folder.Path("app"),
                                                 "--headless",
                                                 "--data",
                                                 shipped.folder.Path("data"),
                                                 "--fixed-step",
                                                 "0.015625",
                                                 "--frames",
                                                 std::to_string(kFrames)};
        bool sent = false;
        return WatchProgram("tarvo", arguments, [&](int pid) {
            if (!sent && when()) sent = kill(pid, signal) == 0;
            return false;
        });
    }

    bool Asks(std::string_view name) const {
        return FileExists(shipped.folder.Path(fmt::format("data/{}", name)));
    }
    void Ask(std::string_view name) const {
        shipped.folder.Write(fmt::format("data/{}", name), "");
    }
    void StopAsking(std::string_view name) const {
        fs::remove(shipped.folder.Path(fmt::format("data/{}", name)));
    }

    bool IsRefused() const {
        const std::string list = downloads + ".refused";
        return FileExists(list) && !ReadTextFile(list).empty();
    }

    const ScopedVariable trial{"TARVO_EDITION_TRIAL", std::string(kTrial)};
    const TestApp shipped{kShipped}, edition;
    const std::string downloads =
        shipped.folder.Path("data/" + AssetBundlePathDefine::platformHexName());
};

// An error after the launcher's top level, wherever the edition's own code raises it.
TEST_F(EditionTrialTest, AnErrorOfItsOwnCodeAtAnyTimeOfTheTrialRollsItBack) {
    const struct {
        const char* where;
        const char* launcher;
    } cases[] = {
        {"a load's callback",
         "Loader.LoadAsset('story', function() error('fails in a callback') end, function() end)"},
        {"a per-frame handler",
         "LuaHelper.ListenUpdate(function()\n"
         "  if Engine.Time.frame > 40 then error('fails in a frame') end\nend)"},
        {"a routine",
         "uCoroutine.create(function()\n  Engine.Yield(Engine.Seconds(1))\n"
         "  error('fails in a routine')\nend)"},
        {"a module of its own", "require('edition')"},
    };
    for (const auto& [where, launcher] : cases) {
        fs::remove_all(shipped.folder.Path("data"));
        edition.Write("scripts/edition.lua",
                      "LuaHelper.ListenUpdate(function() error('fails in its module') end)");
        Offer(launcher);
        const ProgramResult first = Run();
        EXPECT_EQ(first.status, 0) << where << "\n" << first.output;
        EXPECT_THAT(first.output,
                    testing::ContainsRegex("the edition runs(.|\n)*cannot start \\([^\n]*fails "
                                           "in (.|\n)*the shipped launcher runs 1.0.1(.|\n)*"
                                           "could not start before(.|\n)*carries on"))
            << where;
        EXPECT_TRUE(IsRefused()) << where;
        const ProgramResult next = Run();
        EXPECT_THAT(next.output, AllOf(HasSubstr("the shipped launcher runs 1.0.1"),
                                       Not(HasSubstr("the edition runs"))))
            << where;
    }
}

// os.exit, a quit at its top level and SIGKILL end a start without a frame shown; the second start
// that ends so rolls it back at the next one.
TEST_F(EditionTrialTest, TwoStartsInARowThatEndBeforeAFrameRollItBack) {
    const struct {
        const char* how;
        const char* launcher;
        int status;
    } cases[] = {{"os.exit(0)", "os.exit(0)", 0},
                 {"os.exit(1)", "os.exit(1)", 1},
                 {"a quit at its top level", "Engine.App.Quit(0)", 0},
                 {"SIGKILL", "io.open(LuaHelper.PathCombine(data, 'started'), 'w'):close()", -1}};
    for (const auto& [how, launcher, status] : cases) {
        fs::remove_all(shipped.folder.Path("data"));
        Offer(launcher);
        const auto started = [&] { return Asks("started"); };
        for (int start = 0; start < 2; ++start) {
            StopAsking("started");
            const ProgramResult ended = status < 0 ? Run(kFrames, started) : Run();
            EXPECT_EQ(ended.status, status < 0 ? kKilled : status) << how << "\n" << ended.output;
            EXPECT_THAT(ended.output, HasSubstr("the edition runs")) << how;
            EXPECT_THAT(ended.output, Not(HasSubstr("cannot start"))) << how;
        }
        const ProgramResult third = Run();
        EXPECT_EQ(third.status, 0) << how << "\n" << third.output;
        EXPECT_THAT(third.output,
                    testing::ContainsRegex("cannot start \\(it ended twice in a row(.|\n)*"
                                           "the shipped launcher runs 1.0.1(.|\n)*carries on"))
            << how;
        EXPECT_THAT(third.output, Not(HasSubstr("the edition runs"))) << how;
        EXPECT_TRUE(IsRefused()) << how;
    }
}

TEST_F(EditionTrialTest, ALauncherThatNeverReturnsIsStoppedAndRolledBack) {
    Offer("while true do end");
    const ProgramResult run = Run();
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, testing::ContainsRegex("the edition runs(.|\n)*cannot start "
                                                   "\\([^\n]*no frame was finished(.|\n)*"
                                                   "the shipped launcher runs 1.0.1"));
    EXPECT_TRUE(IsRefused());
}

// The user closes the app while the edition's launcher runs, or after some frames: that is no
// fault of the edition, which stays on trial until it has run its frames, and is then kept.
TEST_F(EditionTrialTest, QuitsAndSignalsLeaveItOnTrialAndItsFramesMakeItTrusted) {
    Offer(R"(
        if Asked("hang") then
            io.open(LuaHelper.PathCombine(data, "hanging"), "w"):close()
            while true do end
        end
        Loader.LoadAsset("story", function(story)
            print("the edition carries on with " .. story.text)
            if Asked("fail") then error("fails after its trial") end
        end, function() end))");
    Ask("hang");
    for (const int signal : {SIGINT, SIGTERM}) {
        StopAsking("hanging");
        const ProgramResult stopped = RunSignalled(signal, [&] { return Asks("hanging"); });
        EXPECT_EQ(stopped.status, 128 + signal) << stopped.output;
        EXPECT_THAT(stopped.output,
                    AllOf(HasSubstr("the edition runs"), Not(HasSubstr("cannot start"))));
    }
    StopAsking("hang");
    for (int start = 0; start < 3; ++start) {
        const ProgramResult brief = Run(20);
        EXPECT_EQ(brief.status, 0) << brief.output;
        EXPECT_THAT(brief.output, AllOf(HasSubstr("the edition carries on with story 1.0.2"),
                                        Not(HasSubstr("cannot start"))));
    }
    EXPECT_TRUE(FileExists(downloads + ".trial"));

    const ProgramResult whole = Run(200);
    EXPECT_THAT(whole.output, HasSubstr("has run 2 s without an error of its own, and is kept"));
    EXPECT_FALSE(fs::exists(downloads + ".trial"));
    EXPECT_FALSE(fs::exists(downloads + ".previous"));
    Ask("fail");
    const ProgramResult trusted = Run();
    EXPECT_THAT(trusted.output,
                AllOf(HasSubstr("fails after its trial"), Not(HasSubstr("cannot start"))));
    EXPECT_THAT(Run().output, HasSubstr("the edition carries on with story 1.0.2"));
    EXPECT_FALSE(IsRefused());
}

// Downloads of assets alone, and a shipped launcher that fails over them.
TEST_F(EditionTrialTest, AnErrorOfTheShippedCodeLeavesTheDownloadsInPlace) {
    Offer("", false);
    Ask("fail");
    for (int start = 0; start < 2; ++start) {
        const ProgramResult run = Run();
        EXPECT_THAT(run.output, AllOf(HasSubstr("the shipped launcher runs 1.0.2"),
                                      HasSubstr("the shipped launcher fails"),
                                      Not(HasSubstr("cannot start")), Not(HasSubstr("set aside"))));
    }
    EXPECT_FALSE(IsRefused());
    EXPECT_FALSE(fs::exists(downloads + ".damaged"));
}

// Each process rolls an edition back once at most, and reads no more of the list than it holds.
TEST_F(EditionTrialTest, ARefusalListThatCannotBeWrittenOrIsHugeEndsTheLoopAllTheSame) {
    const std::string list = downloads + ".refused";
    const std::string name = "data/" + std::string(FileNameOf(list));
    // The garbage is replaced by the list that the first process writes.
    const struct {
        const char* obstacle;
        Callback<void()> make;
        int secondStartUps;
    } obstacles[] = {{"a folder at its name", [&] { fs::create_directories(list + "/x"); }, 3},
                     {"a list that may not change", [&] { shipped.folder.Write(name, ""); }, 3},
                     {"64 MiB of garbage",
                      [&] {
                          shipped.folder.Write(name, "");
                          fs::resize_file(list, 64 << 20);
                      },
                      1}};
    // The same rollback with a list that is there to be written.
    const ProgramResult normal = [&] {
        Offer("error('broken')");
        return Run();
    }();
    EXPECT_EQ(StartUps(normal.output), 3) << normal.output;
    for (const auto& [obstacle, make, secondStartUps] : obstacles) {
        fs::remove_all(shipped.folder.Path("data"));
        Offer("error('broken')");
        make();
        std::optional<Immutable> frozen;
        if (std::string_view(obstacle) == "a list that may not change") {
            frozen.emplace(list);
            if (!frozen->Held()) continue;
        }
        for (int process = 0; process < 2; ++process) {
            const ProgramResult run = Run();
            EXPECT_EQ(run.status, 0) << obstacle << "\n" << run.output;
            EXPECT_EQ(StartUps(run.output), process == 0 ? 3 : secondStartUps) << obstacle << "\n"
                                                                               << run.output;
            EXPECT_THAT(run.output, HasSubstr("could not start before")) << obstacle;
            if (kPeakMemoryTells) {
                EXPECT_LT(run.peakMemory - normal.peakMemory, 16 << 20) << obstacle;
            }
        }
    }
}

}  // namespace
}  // namespace tarvo

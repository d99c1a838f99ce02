// The real player switching one edition of its downloaded content for another: killed at every step
// of the switch, on a disk that is full, past files and folders that may not change, and with a
// file of a gibibyte.

#include <fmt/core.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/base/child_process.h"
#include "engine/base/files.h"
#include "framework/assets/asset_bundle_path_define.h"
#include "tests/support/environment.h"
#include "tests/support/immutable.h"
#include "tests/support/small_disk.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

constexpr int kKilled = 128 + SIGKILL;
constexpr int kManyFrames = 2000;
constexpr int kStories = 40;

// Tells whether its scripts, its manifest and every bundle are of one edition, then, while it runs
// edition 1, switches in the update that lies ready in the download folder. If the switch fails it
// tells again, so that what the game would load next is seen in the same session. Asked to, it
// empties the downloaded content instead, or holds on until it is asked to stop.
constexpr std::string_view kEditionReport = R"(
    local paths = AssetBundlePathDefine
    local triedToSwitch = false
    local function asked(name)
        return LuaHelper.FileExists(LuaHelper.PathCombine(Engine.App.dataFolder, name))
    end
    if asked("empty") then
        print("emptied", LuaHelper.CheckDirectory(paths.deCompressPath, true))
        return Engine.App.Quit(0)
    end
    if asked("hold") then
        io.open(LuaHelper.PathCombine(Engine.App.dataFolder, "holding"), "w"):close()
        return LuaHelper.ListenUpdate(function() if asked("stop") then Engine.App.Quit(0) end end)
    end

    local function report(editions, next)
        local whole = true
        for _, edition in ipairs(editions) do whole = whole and edition == editions[1] end
        print(whole and "whole " .. editions[1] or "mixed " .. table.concat(editions, ","))
        if triedToSwitch or editions[1] ~= "1" or not LuaHelper.DirectoryExists(paths.downloadTmpPath)
        then
            return Engine.App.Quit(0)
        end
        triedToSwitch = true
        assert(AppConfig.VerifyAssets(paths.downloadTmpPath))
        if LuaHelper.CopyDirectory(paths.downloadTmpPath, paths.deCompressPath) then
            return LuaHelper.ReStart()
        end
        print("the switch failed")
        next()
    end

    local function loadAll()
        local editions, pending = {require("edition"), AppConfig.instance.version:sub(-1)}, STORIES
        for i = 1, STORIES do
            Loader.LoadAsset("story" .. i, function(story)
                editions[#editions + 1] = story.text:sub(7, 7)
                pending = pending - 1
                if pending == 0 then report(editions, loadAll) end
            end, function() print("story " .. i .. " is missing") end)
        end
    end
    loadAll())";

// As a tmpfs counts it, in whole pages.
std::uintmax_t SizeOfFolder(const std::string& folder) {
    constexpr std::uintmax_t kPage = 4096;
    std::uintmax_t size = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) size += (entry.file_size() + kPage - 1) / kPage * kPage;
    }
    return size;
}

// The data folder runs edition 1 as downloaded content, and edition 2 lies ready to be switched in.
class ContentSwitch : public testing::Test {
protected:
    // What a switch leaves behind is looked at once the new edition's trial is over, which here
    // is at its first frame.
    ContentSwitch() {
        WriteStoryEdition(first, 1, kStories, kEditionReport);
        WriteStoryEdition(second, 2, kStories, kEditionReport);
        first.Pack();
        second.Pack();
    }

    void PutEditionsInPlace() const {
        fs::create_directories(first.folder.Path("data"));
        fs::copy(first.folder.Path("update"), downloads);
        fs::copy(second.folder.Path("update"), first.folder.Path("data/download_tmp"));
    }

    ProgramResult Run(std::string_view killAtStep = "") const {
        if (killAtStep.empty()) return first.Run(kManyFrames);
        const ScopedVariable killAt("TARVO_KILL_AT_SWITCH_STEP", std::string(killAtStep));
        return first.Run(kManyFrames);
    }

    const ScopedVariable noTrial{"TARVO_EDITION_TRIAL", "0"};
    const TestApp first, second;
    const std::string downloads =
        first.folder.Path("data/" + AssetBundlePathDefine::platformHexName());
};

TEST_F(ContentSwitch, AKillAtAnyStepLeavesTheOldEditionOrTheNewOneWholeAndTheNextStartGoesOn) {
    const struct {
        const char* step;
        char edition;
    } steps[] = {{"staging", '1'},     {"staged", '1'},   {"journaled", '2'},
                 {"moved aside", '2'}, {"switched", '2'}, {"done", '2'}};
    for (const auto& [step, edition] : steps) {
        fs::remove_all(first.folder.Path("data"));
        PutEditionsInPlace();
        const ProgramResult cut = Run(step);
        ASSERT_EQ(cut.status, kKilled) << step << "\n" << cut.output;
        ASSERT_THAT(cut.output, HasSubstr("whole 1"));

        const ProgramResult next = Run();
        EXPECT_EQ(next.status, 0) << next.output;
        EXPECT_THAT(next.output, Not(HasSubstr("mixed"))) << step;
        // Edition 1 is both shipped and downloaded: once the new edition was due, it never runs.
        if (edition == '1') {
            EXPECT_THAT(next.output, testing::ContainsRegex("whole 1(.|\n)*whole 2")) << step;
        } else {
            EXPECT_THAT(next.output, AllOf(HasSubstr("whole 2"), Not(HasSubstr("whole 1"))))
                << step;
        }
        EXPECT_THAT(next.output, HasNoErrorLine()) << step;
        for (const char* leftover : {".staged", ".switching", ".previous", ".discarded-0"})
            EXPECT_FALSE(fs::exists(downloads + leftover)) << step << leftover;
    }
}

TEST_F(ContentSwitch, ASwitchThatCannotBeMadeLeavesTheOldEditionInTheSessionAndAfter) {
    const std::uintmax_t editionSize = SizeOfFolder(second.folder.Path("update"));
    const struct {
        const char* obstacle;
        std::string path;
        bool isFull;
    } cases[] = {{"a content folder that may not change", downloads, false},
                 {"a data folder that may not change", first.folder.Path("data"), false},
                 {"a full disk", first.folder.Path("data"), true}};
    for (const auto& [obstacle, path, isFull] : cases) {
        std::optional<SmallDisk> disk;
        if (isFull) {
            // Room for both editions and half of the copies that the switch makes.
            disk.emplace(path, editionSize * 5 / 2);
            if (!disk->Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
        }
        PutEditionsInPlace();
        std::optional<Immutable> frozen;
        if (!disk) {
            frozen.emplace(path);
            if (!frozen->Held()) GTEST_SKIP() << "no file can be made immutable here";
        }
        const ProgramResult tried = Run();
        EXPECT_THAT(tried.output,
                    testing::ContainsRegex("whole 1(.|\n)*the switch failed(.|\n)*whole 1"))
            << obstacle;
        EXPECT_THAT(tried.output, Not(HasSubstr("mixed"))) << obstacle;
        EXPECT_THAT(Run().output, AllOf(HasSubstr("whole 1"), Not(HasSubstr("mixed")))) << obstacle;

        frozen.reset();
        if (disk) disk->Grow(editionSize * 4);
        EXPECT_THAT(Run().output, testing::ContainsRegex("whole 1(.|\n)*whole 2")) << obstacle;
        disk.reset();
        fs::remove_all(first.folder.Path("data"));
    }
}

// Such a file cannot be replaced in place, nor linked; it can only be left where it is.
TEST_F(ContentSwitch, AFileThatCannotBeDeletedDoesNotStopASwitchNorMixTheEditions) {
    PutEditionsInPlace();
    const Immutable frozen(JoinPath(downloads, BundleFileName("story7")));
    if (!frozen.Held()) GTEST_SKIP() << "no file can be made immutable here";

    const ProgramResult run = Run();
    EXPECT_THAT(run.output, testing::ContainsRegex("whole 1(.|\n)*whole 2"));
    EXPECT_THAT(run.output, AllOf(Not(HasSubstr("mixed")), Not(HasSubstr("the switch failed"))));
    EXPECT_THAT(Run().output, AllOf(HasSubstr("whole 2"), HasNoErrorLine()));
}

// The leak checker of a sanitized build cannot work under a tracer.
ProgramResult RunUnderStrace(const TestApp& app, std::vector<std::string> arguments) {
    arguments.insert(arguments.end(),
                     {"-E", "ASAN_OPTIONS=detect_leaks=0", "--", ProgramPath("tarvo"),
                      app.folder.Path("app"), "--headless", "--data", app.folder.Path("data"),
                      "--fixed-step", "0.015625", "--frames", std::to_string(kManyFrames)});
    ChildProcess child("/usr/bin/strace", arguments, {.keepErrors = true});
    child.WaitFor(std::chrono::minutes(3));
    child.Kill();
    return {child.Status(), child.Output()};
}

// The player under strace, which makes the calls of a kind on some paths fail from the nth on. A
// path counts where a call names it as its source, which strace sees more surely than a target.
ProgramResult RunFailing(const TestApp& app, const std::vector<std::string>& paths,
                         std::string_view calls, std::string_view error, int from) {
    std::vector<std::string> arguments{"-f", "-qq", "-o", "/dev/null"};
    for (const std::string& path : paths) arguments.insert(arguments.end(), {"-P", path});
    arguments.insert(arguments.end(),
                     {fmt::format("--trace={}", calls),
                      fmt::format("--inject={}:error={}:when={}+", calls, error, from)});
    return RunUnderStrace(app, arguments);
}

// Where the line that holds all the parts comes, after `from`; npos if none does.
std::size_t Find(const std::vector<std::string>& lines, std::size_t from,
                 const std::vector<std::string>& parts) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (std::ranges::all_of(parts, [&](const std::string& part) {
                return lines[i].find(part) != std::string::npos;
            }))
            return i;
    }
    return std::string::npos;
}

// A power cut keeps what is on the disk: each step must be there before the next is taken.
TEST_F(ContentSwitch, EachStepOfASwitchIsOnTheDiskBeforeTheNext) {
    if (!FileExists("/usr/bin/strace")) GTEST_SKIP() << "strace is not installed";
    first.Pack();
    PutEditionsInPlace();
    const std::string trace = first.folder.Path("trace");
    const ProgramResult run =
        RunUnderStrace(first, {"-f", "-qq", "-y", "-o", trace,
                               "--trace=fsync,rename,renameat,renameat2,unlink,unlinkat"});
    ASSERT_THAT(run.output, testing::ContainsRegex("whole 1(.|\n)*whole 2"));
    std::vector<std::string> lines;
    std::istringstream text(ReadTextFile(trace));
    for (std::string line; std::getline(text, line);) lines.push_back(line);

    const std::string data = first.folder.Path("data");
    const std::string staged = downloads + ".staged", journal = downloads + ".switching";
    const std::vector<std::vector<std::string>> steps = {
        {"fsync(", "<" + staged + ">"},
        {"rename", journal + ".part\"", "\"" + journal + "\""},
        {"fsync(", "<" + data + ">"},
        {"rename", "\"" + downloads + "\", \"" + downloads + ".previous\""},
        {"rename", "\"" + staged + "\", \"" + downloads + "\""},
        {"fsync(", "<" + data + ">"},
        {"unlink", "\"" + journal + "\""},
        {"fsync(", "<" + data + ">"},
    };
    std::size_t at = 0;
    for (const auto& step : steps) {
        at = Find(lines, at, step);
        ASSERT_NE(at, std::string::npos) << step[0] << " " << step[1] << "\n"
                                         << ReadTextFile(trace);
        ++at;
    }
}

TEST_F(ContentSwitch, AFaultAtTheEndOfASwitchNeverLosesAnEditionAndTheNextStartFinishesIt) {
    if (!FileExists("/usr/bin/strace")) GTEST_SKIP() << "strace is not installed";
    first.Pack();
    const struct {
        const char* fault;
        std::vector<std::string> paths;
        const char* calls;
        const char* error;
        int from;
        const char* session;
    } faults[] = {
        // The switch is done: the session reads the new edition.
        {"a journal that cannot be removed",
         {downloads + ".switching"},
         "unlink,unlinkat",
         "EACCES",
         1,
         "whole 1(.|\n)*cannot be removed yet(.|\n)*whole 2"},
        // A read-only remount between the two renames: nothing can move back.
        {"no rename after the first",
         {downloads, downloads + ".staged", downloads + ".previous"},
         "rename,renameat,renameat2",
         "EROFS",
         2,
         "whole 1(.|\n)*cannot come back either(.|\n)*the switch failed"},
    };
    for (const auto& [fault, paths, calls, error, from, session] : faults) {
        fs::remove_all(first.folder.Path("data"));
        PutEditionsInPlace();
        const ProgramResult failing = RunFailing(first, paths, calls, error, from);
        EXPECT_EQ(failing.status, 0) << fault << "\n" << failing.output;
        EXPECT_THAT(failing.output, testing::ContainsRegex(session)) << fault;
        EXPECT_THAT(failing.output, Not(HasSubstr("mixed"))) << fault;

        const ProgramResult next = Run();
        EXPECT_EQ(next.status, 0) << next.output;
        EXPECT_THAT(next.output,
                    AllOf(HasSubstr("whole 2"), Not(HasSubstr("whole 1")), Not(HasSubstr("mixed"))))
            << fault;
        for (const char* leftover : {".staged", ".switching", ".discarded-0"})
            EXPECT_FALSE(fs::exists(downloads + leftover)) << fault << leftover;
    }
}

// The first player holds the data folder; one started on it meanwhile waits, and touches nothing of
// what the first one is doing there until it has ended.
TEST_F(ContentSwitch, ASecondPlayerOnTheDataFolderWaitsForTheFirst) {
    PutEditionsInPlace();
    const auto player = [&] {
        return std::make_unique<ChildProcess>(
            ProgramPath("tarvo"),
            std::vector<std::string>{first.folder.Path("app"), "--headless", "--data",
                                     first.folder.Path("data"), "--fixed-step", "0.015625",
                                     "--frames", std::to_string(1 << 20)},
            ChildOptions{.keepErrors = true});
    };
    const auto waitFor = [](ChildProcess& child, const Callback<bool()>& condition) {
        const auto deadline = ChildProcess::Clock::now() + std::chrono::seconds(60);
        while (!condition() && !child.HasEnded() && ChildProcess::Clock::now() < deadline)
            child.WaitFor(std::chrono::milliseconds(10));
        return condition();
    };

    const std::string hold = first.folder.Write("data/hold", "");
    const auto holding = player();
    ASSERT_TRUE(waitFor(*holding, [&] { return FileExists(first.folder.Path("data/holding")); }))
        << holding->Output();
    fs::remove(hold);
    // What the first one has begun to stage, as far as the second one could know.
    const std::string staged =
        first.folder.Write("data/" + std::string(FileNameOf(downloads)) + ".staged/x", "");
    const auto second = player();
    ASSERT_TRUE(waitFor(*second, [&] {
        return second->Output().find("another player uses") != std::string::npos;
    })) << second->Output();
    EXPECT_TRUE(FileExists(staged));
    EXPECT_TRUE(FolderExists(downloads + ".staged"));

    first.folder.Write("data/stop", "");
    ASSERT_TRUE(holding->WaitFor(std::chrono::seconds(60)));
    fs::remove(first.folder.Path("data/stop"));
    ASSERT_TRUE(second->WaitFor(std::chrono::seconds(120)));
    EXPECT_EQ(second->Status(), 0) << second->Output();
    EXPECT_THAT(second->Output(), testing::ContainsRegex("whole 1(.|\n)*whole 2"));
    EXPECT_THAT(second->Output(), Not(HasSubstr("mixed")));
}

// Links in the live folder are no content, and neither is what the manifest does not list.
TEST_F(ContentSwitch, PlantedLinksAndUnlistedFilesStayOutOfTheNewEdition) {
    PutEditionsInPlace();
    const std::string outside = first.folder.Write("outside/file", "not content");
    fs::create_directory_symlink(first.folder.Path("outside"), JoinPath(downloads, "elsewhere"));
    fs::create_directory_symlink(downloads, JoinPath(downloads, "loop"));
    first.folder.Write("data/download_tmp/unlisted.txt", "not in the manifest");

    for (int run = 0; run < 2; ++run) {
        const ProgramResult switched = Run();
        EXPECT_THAT(switched.output,
                    testing::ContainsRegex(run == 0 ? "whole 1(.|\n)*whole 2" : "whole 2"));
        EXPECT_THAT(switched.output, AllOf(Not(HasSubstr("the switch failed")), HasNoErrorLine()));
        for (const char* absent : {"elsewhere", "loop", "unlisted.txt"})
            EXPECT_FALSE(fs::exists(fs::symlink_status(JoinPath(downloads, absent)))) << absent;
        EXPECT_EQ(fs::hard_link_count(outside), 1u);
        EXPECT_EQ(ReadTextFile(outside), "not content");
        // A later update goes through as well.
        fs::copy(second.folder.Path("update"), first.folder.Path("data/download_tmp"),
                 fs::copy_options::overwrite_existing);
    }
}

// Emptying is a switch to an empty folder: a file that cannot be deleted stays out of the way.
TEST_F(ContentSwitch, AnEmptyingIsWholeEvenWhereAFileCannotBeDeleted) {
    fs::create_directories(first.folder.Path("data"));
    fs::copy(second.folder.Path("update"), downloads);
    const Immutable frozen(JoinPath(downloads, BundleFileName("story7")));
    if (!frozen.Held()) GTEST_SKIP() << "no file can be made immutable here";
    const std::string ask = first.folder.Write("data/empty", "");
    ASSERT_THAT(Run().output, HasSubstr("emptied\ttrue"));
    EXPECT_TRUE(fs::is_empty(downloads));

    fs::remove(ask);
    const ProgramResult next = Run();
    EXPECT_THAT(next.output, AllOf(HasSubstr("whole 1"), Not(HasSubstr("mixed"))));
    EXPECT_TRUE(FileExists(JoinPath(downloads + ".discarded-0", BundleFileName("story7"))));
}

int Count(std::string_view text, std::string_view part) {
    int count = 0;
    for (auto at = text.find(part); at != text.npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Into any folder but the downloaded content, the copy is made in place, as it always was.
TEST(ContentCopy, ACopyThatAScriptAsksForKeepsItsPromisesWhereverItGoes) {
    const TestApp app(R"(
        local data = Engine.App.dataFolder
        local function at(name) return LuaHelper.PathCombine(data, name) end
        local from = at("from")
        print("slash", LuaHelper.CopyDirectory(from, at("to") .. "/"))
        print("again", LuaHelper.CopyDirectory(from, at("to") .. "/"))
        print("locked", LuaHelper.CopyDirectory(from, at("locked/to")))
        print("link", LuaHelper.CopyDirectory(from, at("link")))
        print("downloads", LuaHelper.CopyDirectory(from, AssetBundlePathDefine.deCompressPath .. "/"))
        Engine.App.Quit(0))");
    app.folder.Write("data/from/a", "a");
    app.folder.Write("data/from/sub/b", "b");
    app.folder.Write("data/locked/to/old", "");
    app.folder.Write("data/real/old", "");
    fs::create_directory_symlink(app.folder.Path("data/real"), app.folder.Path("data/link"));
    const Immutable frozen(app.folder.Path("data/locked"));
    if (!frozen.Held()) GTEST_SKIP() << "no file can be made immutable here";

    const ProgramResult run = app.Run(5);
    for (const char* copy : {"slash", "again", "locked", "link", "downloads"})
        EXPECT_THAT(run.output, HasSubstr(std::string(copy) + "\ttrue")) << run.output;
    const std::string downloads = "data/" + AssetBundlePathDefine::platformHexName();
    for (const std::string& folder : {std::string("data/to"), std::string("data/locked/to"),
                                      std::string("data/real"), downloads}) {
        EXPECT_EQ(ReadTextFile(app.folder.Path(folder + "/a")), "a") << folder;
        EXPECT_EQ(ReadTextFile(app.folder.Path(folder + "/sub/b")), "b") << folder;
    }
    EXPECT_FALSE(fs::exists(app.folder.Path("data/to/.staged")));
    EXPECT_TRUE(fs::is_symlink(app.folder.Path("data/link")));
    // Once for each folder of each copy in place, once for the switch.
    EXPECT_EQ(Count(run.output, "copy direcotry " + app.folder.Path("data/from/sub")), 4);
    EXPECT_EQ(Count(run.output, "copy direcotry "), 9);
    EXPECT_THAT(run.output, HasNoErrorLine());
}

// The kernel copies, so the player's memory does not grow with the file.
TEST(ContentSwitchMemory, AFileOfAGibibyteIsSwitchedInWithLittleMemory) {
    constexpr std::int64_t kMebibyte = 1 << 20;
    // The second run is the first of the content that the first one copied: a new edition's
    // trial, which stops a start that finishes no frame for its length, 10 s. On a busy disk the
    // copy of 1 GiB takes longer, and this test is about the copy's memory, not the trial.
    const ScopedVariable longTrial("TARVO_EDITION_TRIAL", "600");
    const TestApp app(R"(
        local from = LuaHelper.PathCombine(Engine.App.dataFolder, "from")
        print("copied", LuaHelper.CopyDirectory(from, AssetBundlePathDefine.deCompressPath)))");
    const std::string big = app.folder.Write("data/from/big.bytes", "");
    const std::string copy =
        app.folder.Path("data/" + AssetBundlePathDefine::platformHexName() + "/big.bytes");

    const ProgramResult normal = app.Run(5);
    ASSERT_THAT(normal.output, HasSubstr("copied\ttrue"));
    fs::resize_file(big, std::uintmax_t{1} << 30);
    const ProgramResult huge = app.Run(5);
    EXPECT_THAT(huge.output, HasSubstr("copied\ttrue"));
    EXPECT_EQ(fs::file_size(copy), std::uintmax_t{1} << 30);
    fmt::print("The player's peak memory: {} MiB normally, {} MiB copying a file of 1 GiB\n",
               normal.peakMemory / kMebibyte, huge.peakMemory / kMebibyte);
    EXPECT_LT(huge.peakMemory - normal.peakMemory, 64 * kMebibyte);
}

}  // namespace
}  // namespace tarvo

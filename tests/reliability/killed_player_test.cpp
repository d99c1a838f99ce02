// The real player, killed while it writes, and then run again.

#include <fmt/core.h>

#include <csignal>
#include <filesystem>

#include "build_settings.h"
#include "engine/base/files.h"
#include "engine/content/json.h"
#include "framework/assets/asset_bundle_path_define.h"
#include "framework/core/custom_cryptograph.h"
#include "tests/support/environment.h"
#include "tests/support/labels.h"
#include "tests/support/test_app.h"
#include "tests/support/web_server.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

constexpr int kKilled = 128 + SIGKILL;
constexpr int kManyFrames = 2000;
// Large enough for a save to be caught half done.
constexpr std::size_t kFillerSize = 500'000;

std::uintmax_t SizeOf(const fs::path& file) {
    std::error_code missing;
    const std::uintmax_t size = fs::file_size(file, missing);
    return missing ? 0 : size;
}

// True from when a file that is alone in its folder is touched, or another appears beside it.
Callback<bool()> SavingBegins(const fs::path& file) {
    return [file, written = fs::last_write_time(file)] {
        return fs::last_write_time(file) != written ||
               std::ranges::any_of(fs::directory_iterator(file.parent_path()),
                                   [&](const auto& entry) {
                                       return entry.path() != file && !entry.is_directory();
                                   });
    };
}

const TestLabel kKilledPlayerStartsThreads("KilledPlayer", kStartsThreads);

TEST(KilledPlayer, ResumesItsDownload) {
    constexpr std::size_t kFirstPart = 30'000;
    std::string body;
    for (int i = 0; i < 20'000; ++i) body += std::to_string(i);
    WebServer web;
    const TestApp app(fmt::format(R"(
        local loader = Engine.SceneObject("Loader"):AddComponent(HTTPBreakPointLoader)
        loader.url, loader.to = "{}", Engine.App.dataFolder .. "/file"
        loader.suc = function() Engine.App.Quit(7) end
        loader:Init()
        loader:BeginLoad())",
                                  web.Url("/file")));
    const std::string file = app.folder.Path("data/file");

    web.Serve("/file", {.body = body, .stallsAfter = kFirstPart});
    const auto isHalfWay = [&] { return SizeOf(file + ".tmp") == kFirstPart; };
    ASSERT_EQ(app.Run(kManyFrames, {}, isHalfWay).status, kKilled);
    EXPECT_FALSE(FileExists(file));

    web.Serve("/file", {.body = body});
    const ProgramResult again = app.Run(kManyFrames);
    ASSERT_EQ(again.status, 7) << again.output;
    EXPECT_EQ(web.Requests().back().range, fmt::format("bytes={}-", kFirstPart));
    EXPECT_TRUE(ReadTextFile(file) == body);
}

TEST(KilledPlayer, KeepsItsSettingsWhole) {
    const TestApp app(fmt::format(R"(
        local Settings = Engine.Settings
        local runs = Settings.GetInt("runs", 0)
        assert(Settings.GetString("filler", "") == (runs > 0 and tostring(runs):rep({0}) or ""))
        print(runs > 0 and "remembered" or "new")
        Settings.SetInt("runs", runs + 1)
        Settings.SetString("filler", tostring(runs + 1):rep({0})))",
                                  kFillerSize));
    ASSERT_THAT(app.Run(3).output, HasNoErrorLine());
    ASSERT_EQ(app.Run(kManyFrames, {}, SavingBegins(app.folder.Path("data/settings.json"))).status,
              kKilled);
    EXPECT_THAT(app.Run(3).output, testing::AllOf(HasNoErrorLine(), HasSubstr("remembered")));
}

// The access check of the GM console saves a table when its code is typed.
TEST(KilledPlayer, KeepsItsTableWhole) {
    const TestApp app(R"(
        GMPasswordCheck.GMPassword = "code"
        GMPasswordCheck.instance:CheckPassword(function() end))");
    const std::string filler(kFillerSize, 'x');
    const std::string file = app.folder.Write(
        "data/mini_sql/v1/check_gm_password.dat",
        CustomCryptograph::Encrypt(ToText({{"filler", filler}}), settings::kTableStoreKey));
    const std::vector<std::string> arguments{
        "--platform", "android", "--size",
        "75x150",     "--input", app.folder.Write("input", R"({"frame": 10, "text": "code"})")};

    ASSERT_EQ(app.Run(kManyFrames, arguments, SavingBegins(file)).status, kKilled);
    EXPECT_THAT(app.Run(15, arguments).output, HasNoErrorLine());
    const Json table =
        ParseJson(CustomCryptograph::Decrypt(ReadTextFile(file), settings::kTableStoreKey));
    EXPECT_TRUE(table.value("filler", "") == filler);
    EXPECT_EQ(table.value("is_check", ""), "true");
}

// Tells whether its script, its manifest and every bundle are of one edition, and installs the
// update that lies ready in the download folder if it runs edition 1.
constexpr std::string_view kEditionReport = R"(
    local paths = AssetBundlePathDefine
    local editions, pending = {require("edition"), AppConfig.instance.version:sub(-1)}, STORIES

    local function report()
        local whole = true
        for _, edition in ipairs(editions) do whole = whole and edition == editions[1] end
        print(whole and "whole " .. editions[1] or "mixed " .. table.concat(editions, ","))
        if editions[1] ~= "1" or not LuaHelper.DirectoryExists(paths.downloadTmpPath) then
            return Engine.App.Quit(0)
        end
        assert(AppConfig.VerifyAssets(paths.downloadTmpPath))
        assert(LuaHelper.CopyDirectory(paths.downloadTmpPath, paths.deCompressPath))
        LuaHelper.ReStart()
    end

    for i = 1, STORIES do
        Loader.LoadAsset("story" .. i, function(story)
            editions[#editions + 1] = story.text:sub(7, 7)
            pending = pending - 1
            if pending == 0 then report() end
        end, function() print("story " .. i .. " is missing") end)
    end)";

TEST(KilledPlayer, AnUpdateCutOffWhileItIsCopiedLeavesTheOldOrTheNewContentWhole) {
    constexpr int kStories = 80;
    const TestApp first, second;
    WriteStoryEdition(first, 1, kStories, kEditionReport);
    WriteStoryEdition(second, 2, kStories, kEditionReport);
    second.Pack();
    fs::create_directories(first.folder.Path("data"));
    fs::copy(second.folder.Path("update"), first.folder.Path("data/download_tmp"));
    // The new content is put together beside the downloaded-content folder. The player kills
    // itself halfway through copying it there: a test that watched the copy from outside would come
    // too late on a RAM disk or a busy machine, where the copy is done before it looks.
    const std::string staged =
        first.folder.Path("data/" + AssetBundlePathDefine::platformHexName() + ".staged");

    const ProgramResult cut = [&] {
        const ScopedVariable halfCopied("TARVO_KILL_AT_SWITCH_STEP", "staging");
        return first.Run(kManyFrames);
    }();
    ASSERT_EQ(cut.status, kKilled) << cut.output;
    EXPECT_THAT(cut.output, HasSubstr("whole 1"));
    EXPECT_TRUE(FolderExists(staged));
    const ProgramResult next = first.Run(kManyFrames);
    EXPECT_EQ(next.status, 0) << next.output;
    EXPECT_THAT(next.output, HasSubstr("whole 2"));
    EXPECT_THAT(next.output, Not(HasSubstr("mixed")));
    EXPECT_THAT(first.Run(kManyFrames).output, AllOf(HasNoErrorLine(), HasSubstr("whole 2")));
}

}  // namespace
}  // namespace tarvo

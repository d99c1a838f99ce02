/*
 * Plays content updates from end to end: an older app runs against a live WebService that offers
 * the update files of a newer one. The launchers print what they do, and the tests match that
 * output in its order, together with exit statuses, the server's journal and peak memory. An app's
 * data outlasts a run, so the runs within a test build on each other. Files are damaged or swapped
 * between runs and mostly put back afterwards, so the steps cannot be reordered freely.
 */
#include <fmt/core.h>

#include <filesystem>

#include "build_settings.h"
#include "engine/base/files.h"
#include "engine/content/archive.h"
#include "engine/content/json.h"
#include "framework/assets/app_config.h"
#include "framework/assets/asset_bundle_path_define.h"
#include "framework/core/cryptograph_helper.h"
#include "framework/core/script_file.h"
#include "sample/server/web_service.h"
#include "tests/support/labels.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

// Says what it runs, updates if the server has something newer, and quits.
constexpr std::string_view kLauncher = R"(
    local paths = AssetBundlePathDefine

    local function finish(outcome) print(outcome); Engine.App.Quit(0) end
    local function fail() finish("the network failed") end

    local function install()
        if not AppConfig.VerifyAssets(paths.downloadTmpPath) then return finish("rejected") end
        assert(LuaHelper.CopyDirectory(paths.downloadTmpPath, paths.deCompressPath))
        LuaHelper.CheckDirectory(paths.downloadTmpPath, true)
        LuaHelper.ReStart()
    end

    local function download(files, index)
        if index > #files then return install() end
        local loader = Engine.SceneObject("download"):AddComponent(HTTPBreakPointLoader)
        loader.url = LuaHelper.UrlPathCombine(HOST, files[index])
        loader.to = LuaHelper.PathCombine(paths.downloadTmpPath, files[index])
        loader.suc, loader.err = function() download(files, index + 1) end, fail
        loader:Init()
        if loader:CheckFinish() then loader.suc() else loader:BeginLoad() end
    end

    local function compare(bundle)
        local newest = bundle:LoadAsset("appconfig")
        bundle:Close(false)
        if newest.version == AppConfig.instance.version then return finish("up to date") end
        download(AppConfig.instance:Compare(newest).files, 1)
    end

    Loader.LoadAsset("story", function(story)
        print("running " .. require("edition") .. " with " .. story.text:sub(1, 7))
        HTTPLoader.LoadAssetBundle({HOST}, MANIFEST, compare, fail)
    end, fail))";

const TestLabel kContentUpdateThreadedStartsThreads("ContentUpdateThreaded", kStartsThreads);
const TestLabel kBadEditionThreadedStartsThreads("BadEditionThreaded", kStartsThreads);

// Two editions of one app: `first` is the one that runs, and `second` is packed to give the update
// that the server offers.
class ContentUpdateThreaded : public testing::Test {
protected:
    // The members exist before this body runs, so Author can already ask the server for its
    // address. The update folder is filled only afterwards, by Pack.
    ContentUpdateThreaded() {
        Author(first, 1);
        Author(second, 2);
        second.Pack();
    }

    void Author(const TestApp& app, int edition) const {
        // Both editions have version 1.0.1 and differ only in contentVersion, 1.0.1 against 1.0.2.
        app.Write(
            "app.json",
            fmt::format(R"({{"name": "Test", "version": "1.0.1", "contentVersion": "1.0.{}"}})",
                        edition));
        // The comment with the edition makes the launcher's bytes differ between the two, so that
        // it is part of the update as well. kLauncher goes in as an argument because its own
        // braces would not pass as a format string.
        app.Write("scripts/launcher.lua",
                  fmt::format("-- edition {}\nHOST, MANIFEST = '{}/update', '{}'\n{}", edition,
                              server.Url(), BundleFileName("appconfig"), kLauncher));
        // The launcher prints this module's value and the first seven characters of the story, as
        // "script 2 with story 2". An update that brought only the script or only the bundle would
        // show.
        app.Write("scripts/edition.lua", fmt::format("return 'script {}'", edition));
        app.Write("bundles/story.txt", fmt::format("story {}", edition));
    }

    // The order of these members matters: the server's settings use `story` and `second`, so both
    // come before it. The server is also destroyed first, before the apps whose folder it serves.
    const std::string story = BundleFileName("story");
    const TestApp first, second;
    const sample::WebService server{
        {.updateFolder = second.folder.Path("update"), .cutFile = story}};
};

TEST_F(ContentUpdateThreaded, AnInterruptedUpdateResumesAndTheAppRestartsIntoIt) {
    // The text in the middle is the player's message for a failed download, so the match needs the
    // break to happen before edition 2 runs.
    EXPECT_THAT(first.Run(2000).output,
                testing::ContainsRegex("running script 1 with story 1.*下载出错.*"
                                       "running script 2 with story 2.*up to date"));
    // Exactly one entry: the first resumed request lifts the cut, so the story is not broken off
    // again.
    EXPECT_THAT(server.Journal(), ElementsAre(HasSubstr("resumed " + story)));

    // The update has to last: a new start runs edition 2 at once, without an error.
    const std::string nextRun = first.Run(2000).output;
    EXPECT_THAT(nextRun, AllOf(HasNoErrorLine(), HasSubstr("running script 2 with story 2")));
}

TEST_F(ContentUpdateThreaded, OneWrongByteKeepsTheOldVersionRunningUntilTheServerIsMended) {
    const std::string path = second.folder.Path("update/" + story);
    const Bytes whole = ReadFile(path);
    Bytes damaged = whole;
    // Flipping one bit keeps the file's length, so a comparison of sizes would not notice it.
    damaged[damaged.size() / 3] ^= 1;
    WriteFile(path, damaged);
    // The second run shows that what the first one downloaded and rejected is not installed at the
    // next start.
    for (int run = 0; run < 2; ++run) {
        EXPECT_THAT(first.Run(2000).output,
                    AllOf(testing::ContainsRegex("running script 1 with story 1.*rejected"),
                          Not(HasSubstr("script 2"))));
    }
    // With the good file back, nothing left over from the rejected downloads may stand in the way
    // of the update.
    WriteFile(path, whole);
    EXPECT_THAT(first.Run(2000).output,
                testing::ContainsRegex("running script 1 with story 1.*"
                                       "running script 2 with story 2.*up to date"));
}

TEST_F(ContentUpdateThreaded, ADamagedDownloadIsSetAsideAndFetchedAgain) {
    // Fatal if it fails, since the rest damages files that this run must have installed.
    ASSERT_THAT(first.Run(2000).output, HasSubstr("running script 2 with story 2"));
    const std::string downloads =
        first.folder.Path("data/" + AssetBundlePathDefine::platformHexName());
    // One script and one bundle, as both kinds of file have to be recognised as damaged. The
    // second round relies on the first having ended in edition 2 again.
    for (const std::string& file : {ScriptFileName("launcher"), BundleFileName("appconfig")}) {
        const std::string path = JoinPath(downloads, file);
        const Bytes whole = ReadFile(path);
        WriteFile(path, ByteView(whole).first(whole.size() / 2));

        const ProgramResult run = first.Run(2000);
        // The player drops to edition 1, which then fetches the update anew and restarts into
        // edition 2 within the same run.
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_THAT(run.output,
                    testing::ContainsRegex(file + " is damaged.*"
                                                  "running script 1 with story 1.*"
                                                  "running script 2 with story 2.*up to date"));
        // The file is back under its old name with the same bytes.
        EXPECT_EQ(ReadFile(path), whole);
    }
}

// The manifest's own bundle is fetched into memory, and a bundle into a file that is then verified.
TEST_F(ContentUpdateThreaded, AResponseOfAGigabyteIsAnErrorThatTakesLittleMemory) {
    constexpr std::int64_t kMebibyte = 1 << 20;
    // The story's limit is its true size, taken here while the file is still whole. The manifest
    // has no entry to give its size, so it meets the general limit, where 67108864 bytes are 64
    // MiB.
    const struct {
        std::string file;
        std::string error;
    } bombs[] = {
        {story, fmt::format("is longer than the {} bytes that its manifest gives",
                            std::filesystem::file_size(second.folder.Path("update/" + story)))},
        {BundleFileName("appconfig"), "is longer than the 67108864 bytes that a response"},
    };
    std::vector<std::int64_t> peaks;
    for (const auto& bomb : bombs) {
        const std::string path = second.folder.Path("update/" + bomb.file);
        const Bytes whole = ReadFile(path);
        // The file grows to 1 GiB by zeros at its end, without this program holding them in
        // memory.
        std::filesystem::resize_file(path, 1 << 30);
        const ProgramResult run = first.Run(2000);
        // Put back at once, because the next round and the normal run need every other file
        // intact.
        WriteFile(path, whole);
        EXPECT_THAT(run.output, testing::ContainsRegex(bomb.error + ".*the network failed"));
        EXPECT_THAT(run.output, Not(HasSubstr("script 2")));
        peaks.push_back(run.peakMemory);
    }
    // This run comes last because it installs edition 2, after which the story would no longer be
    // downloaded.
    const ProgramResult normal = first.Run(2000);
    EXPECT_THAT(normal.output, HasSubstr("running script 2 with story 2"));
    fmt::print(
        "The player's peak memory: {} MiB normally, {} MiB with a bundle of 1 GiB, "
        "{} MiB with a manifest of 1 GiB\n",
        normal.peakMemory / kMebibyte, peaks[0] / kMebibyte, peaks[1] / kMebibyte);
    // A player that kept the whole response would exceed the normal peak by about 1024 MiB, far
    // over the 64 allowed. The figures are printed even where kPeakMemoryTells is false and
    // nothing is compared.
    for (const std::int64_t peak : peaks) {
        if (kPeakMemoryTells) {
            EXPECT_LT(peak - normal.peakMemory, 64 * kMebibyte);
        }
    }
}

// The packer compiles every script, so a launcher that does not compile is put into the update by
// hand, with its digest and size in the manifest, as a content build with a fault would.
void ReplaceLauncher(const std::string& updateFolder, std::string_view source) {
    // The digest and the size below are those of this encoded file, not of the Lua source.
    const Bytes file = EncodeScriptFile(AsBytes(source), settings::kScriptKey);
    const std::string name = ScriptFileName("launcher");
    WriteFile(JoinPath(updateFolder, name), file);
    const std::string config = JoinPath(updateFolder, BundleFileName("appconfig"));
    const std::string entry = std::string(AppConfig::configAssetName) + ".json";
    Json json = ParseJson(AsText(Archive::OpenZip(config)->Read(entry)));
    Json& manifest = json["depends"];
    // The three lists run in parallel: index i is the same script in each. Left with the old
    // digest, the launcher would be rejected as a bad download and never get as far as a start.
    for (std::size_t i = 0; i < manifest["luas"].size(); ++i) {
        if (manifest["luas"][i] != name) continue;
        manifest["luaMd5s"][i] = CryptographHelper::Md5Bytes(file);
        manifest["luaSizes"][i] = file.size();
    }
    // The manifest's bundle is written anew with this single entry.
    WriteFile(config, WriteZip({{entry, ToBytes(ToText(json))}}));
}

// The sample's own update flow, offered an edition whose launcher cannot start, start after start.
TEST(BadEditionThreaded, EveryStartEndsInTheShippedLauncherAndTheUpdateGivesUpOnTheEdition) {
    // Three ways to fail: the first does not compile, the second throws while it runs, and the
    // third asks for a module that does not exist. Each must be reported with its file and line.
    const struct {
        const char* launcher;
        const char* why;
    } editions[] = {{"x = = 1", "launcher:1:"},
                    {"error('broken')", "launcher:1: broken"},
                    {"require 'nowhere'", "launcher:1: module 'nowhere' not found"}};
    for (const auto& [launcher, why] : editions) {
        const TestApp shipped(R"(
            print("the shipped launcher runs")
            require("update").Run(function() end, function()
                print("the game carries on")
                Engine.App.Quit(0)
            end))");
        // A launcher that compiles, so that Pack accepts the app. ReplaceLauncher swaps it
        // afterwards.
        const TestApp bad("print('the edition runs')");
        shipped.Write("scripts/update.lua",
                      ReadTextFile(SourcePath("sample/game/scripts/update.lua")));
        // The same app version with a higher contentVersion makes the bad edition an update for
        // the shipped one.
        for (const auto& [app, content] : {std::pair{&shipped, "1.0.1"}, {&bad, "1.0.2"}}) {
            app->Write("app.json", fmt::format(R"({{"name": "Test", "version": "1.0.1",
                                                   "contentVersion": "{}"}})",
                                               content));
        }
        bad.Pack();
        ReplaceLauncher(bad.folder.Path("update"), launcher);
        const sample::WebService server({.updateFolder = bad.folder.Path("update")});
        // Written only now, because the server's port is not known until it runs.
        shipped.Write("scripts/config/server.lua",
                      fmt::format("return {{ host = '127.0.0.1', httpPort = {} }}", server.Port()));

        const ProgramResult first = shipped.Run(5000);
        EXPECT_EQ(first.status, 0) << first.output;
        // "[^\n]*" keeps the reason on the line of "cannot start", while "(.|\n)*" lets the other
        // steps be lines apart.
        EXPECT_THAT(
            first.output,
            testing::ContainsRegex(
                std::string("the shipped launcher runs(.|\n)*cannot start \\([^\n]*") + why +
                "(.|\n)*the shipped launcher runs(.|\n)*could not start before(.|\n)*"
                "the game carries on"));
        // Three start-ups in one run: the shipped launcher, the edition that fails, and the
        // shipped launcher again, which declines the edition and carries on.
        EXPECT_EQ(StartUps(first.output), 3) << launcher;
        // The refusal has to outlast the process: later runs start once and do not try the edition
        // again.
        for (int start = 0; start < 2; ++start) {
            const ProgramResult again = shipped.Run(5000);
            EXPECT_EQ(again.status, 0) << again.output;
            EXPECT_THAT(again.output,
                        testing::ContainsRegex("the shipped launcher runs(.|\n)*could not start "
                                               "before(.|\n)*the game carries on"));
            EXPECT_THAT(again.output, Not(HasSubstr("cannot start")));
            EXPECT_EQ(StartUps(again.output), 1) << launcher;
        }
    }
}

}  // namespace
}  // namespace tarvo

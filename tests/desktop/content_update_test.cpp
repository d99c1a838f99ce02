#include <fmt/core.h>

#include <filesystem>

#include "engine/base/files.h"
#include "framework/assets/asset_bundle_path_define.h"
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

class ContentUpdateThreaded : public testing::Test {
protected:
    ContentUpdateThreaded() {
        Author(first, 1);
        Author(second, 2);
        second.Pack();
    }

    void Author(const TestApp& app, int edition) const {
        app.Write(
            "app.json",
            fmt::format(R"({{"name": "Test", "version": "1.0.1", "contentVersion": "1.0.{}"}})",
                        edition));
        app.Write("scripts/launcher.lua",
                  fmt::format("-- edition {}\nHOST, MANIFEST = '{}/update', '{}'\n{}", edition,
                              server.Url(), BundleFileName("appconfig"), kLauncher));
        app.Write("scripts/edition.lua", fmt::format("return 'script {}'", edition));
        app.Write("bundles/story.txt", fmt::format("story {}", edition));
    }

    const std::string story = BundleFileName("story");
    const TestApp first, second;
    const sample::WebService server{
        {.updateFolder = second.folder.Path("update"), .cutFile = story}};
};

TEST_F(ContentUpdateThreaded, AnInterruptedUpdateResumesAndTheAppRestartsIntoIt) {
    EXPECT_THAT(first.Run(2000).output,
                testing::ContainsRegex("running script 1 with story 1.*下载出错.*"
                                       "running script 2 with story 2.*up to date"));
    EXPECT_THAT(server.Journal(), ElementsAre(HasSubstr("resumed " + story)));

    const std::string nextRun = first.Run(2000).output;
    EXPECT_THAT(nextRun, AllOf(HasNoErrorLine(), HasSubstr("running script 2 with story 2")));
}

TEST_F(ContentUpdateThreaded, OneWrongByteKeepsTheOldVersionRunningUntilTheServerIsMended) {
    const std::string path = second.folder.Path("update/" + story);
    const Bytes whole = ReadFile(path);
    Bytes damaged = whole;
    damaged[damaged.size() / 3] ^= 1;
    WriteFile(path, damaged);
    for (int run = 0; run < 2; ++run) {
        EXPECT_THAT(first.Run(2000).output,
                    AllOf(testing::ContainsRegex("running script 1 with story 1.*rejected"),
                          Not(HasSubstr("script 2"))));
    }
    WriteFile(path, whole);
    EXPECT_THAT(first.Run(2000).output,
                testing::ContainsRegex("running script 1 with story 1.*"
                                       "running script 2 with story 2.*up to date"));
}

TEST_F(ContentUpdateThreaded, ADamagedDownloadIsSetAsideAndFetchedAgain) {
    ASSERT_THAT(first.Run(2000).output, HasSubstr("running script 2 with story 2"));
    const std::string downloads =
        first.folder.Path("data/" + AssetBundlePathDefine::platformHexName());
    for (const std::string& file : {ScriptFileName("launcher"), BundleFileName("appconfig")}) {
        const std::string path = JoinPath(downloads, file);
        const Bytes whole = ReadFile(path);
        WriteFile(path, ByteView(whole).first(whole.size() / 2));

        const ProgramResult run = first.Run(2000);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_THAT(run.output,
                    testing::ContainsRegex(file + " is damaged.*"
                                                  "running script 1 with story 1.*"
                                                  "running script 2 with story 2.*up to date"));
        EXPECT_EQ(ReadFile(path), whole);
    }
}

// The manifest's own bundle is fetched into memory, and a bundle into a file that is then verified.
TEST_F(ContentUpdateThreaded, AResponseOfAGigabyteIsAnErrorThatTakesLittleMemory) {
    constexpr std::int64_t kMebibyte = 1 << 20;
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
        std::filesystem::resize_file(path, 1 << 30);
        const ProgramResult run = first.Run(2000);
        WriteFile(path, whole);
        EXPECT_THAT(run.output, testing::ContainsRegex(bomb.error + ".*the network failed"));
        EXPECT_THAT(run.output, Not(HasSubstr("script 2")));
        peaks.push_back(run.peakMemory);
    }
    const ProgramResult normal = first.Run(2000);
    EXPECT_THAT(normal.output, HasSubstr("running script 2 with story 2"));
    fmt::print(
        "The player's peak memory: {} MiB normally, {} MiB with a bundle of 1 GiB, "
        "{} MiB with a manifest of 1 GiB\n",
        normal.peakMemory / kMebibyte, peaks[0] / kMebibyte, peaks[1] / kMebibyte);
    for (const std::int64_t peak : peaks) EXPECT_LT(peak - normal.peakMemory, 64 * kMebibyte);
}

}  // namespace
}  // namespace tarvo

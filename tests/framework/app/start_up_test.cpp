/*
 * Runs the player and the packer as separate programs on small apps written for each test, and
 * judges them by exit status and printed output. A TestApp holds the sources; Run starts them, and
 * Pack first builds the app and update folders when a test has to damage or copy packed files.
 * Passes of the start-up sequence are counted in the output, which tells a restart from a plain
 * start. Status 0 stands for a run that ends by itself, 1 for an app that cannot start, 2 for bad
 * usage, and scripts choose their own code through Quit.
 */
#include <fmt/core.h>

#include <filesystem>

#include "build_settings.h"
#include "engine/base/files.h"
#include "engine/content/archive.h"
#include "engine/content/json.h"
#include "framework/assets/app_config.h"
#include "framework/assets/asset_bundle_path_define.h"
#include "framework/core/script_file.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using testing::Not;

// The same folder name is used below data for downloads and below app/data for shipped bundles, so
// both paths are built from this one constant.
const std::string kPlatformFolder = "2a392e3938232f";
const std::string kDownloads = "data/" + kPlatformFolder;

// The search goes on one character after the last hit, so overlapping hits count too: "aa" is
// found in "aaa" at 0 and 1, which gives 2.
int Occurrences(std::string_view text, std::string_view part) {
    int count = 0;
    for (auto at = text.find(part); at != text.npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Each pass of the start-up sequence asks Java for the full screen.
int StartUps(const ProgramResult& run) { return Occurrences(run.output, "FullScreenRequest"); }

// Doubled braces are fmt's way to write a single one. A test that packs the app has to call this
// before Pack, or the packed manifest will not carry these versions.
void SetVersions(const TestApp& app, std::string_view version, std::string_view content) {
    app.Write("app.json", fmt::format(R"({{"name": "T", "version": "{}", "contentVersion": "{}"}})",
                                      version, content));
}

TEST(StartUpTest, TheSmallestAppRunsItsMacroFileThenItsLauncherAndQuitsWithItsCode) {
    const TestApp app(R"(
        print("launcher", RELEASE, FLAVOUR, require("ui.main"), AssetBundlePathDefine.apkTempPath)
        LuaHelper.ListenGameQuit(function() print("quitting at", Engine.Time.frame) end)
        Engine.Timer.After(0.5, function() Engine.App.Quit(7) end)
    )");
    // FLAVOUR keeps what RELEASE was while the macro file ran. The launcher line below expects
    // true for RELEASE itself but nil for FLAVOUR, as RELEASE is not set that early.
    app.Write("macro.lua", "FLAVOUR = tostring(RELEASE)");
    // Lua passes a module its own name, so returning the arguments proves that folders turn into
    // dots: scripts/ui/main.lua is ui.main.
    app.Write("scripts/ui/main.lua", "return ...");

    const ProgramResult run = app.Run(100);
    EXPECT_EQ(run.status, 7);
    EXPECT_THAT(run.output,
                HasSubstr("[info] launcher\ttrue\tnil\tui.main\t" + app.folder.Path("data/cache")));
    // The timer fires well before the 100 frames are over, so the 7 comes from Quit. The run of 5
    // frames below ends before the timer is due and gives 0.
    EXPECT_THAT(run.output, HasSubstr("quitting at\t33"));
    EXPECT_THAT(run.output, HasNoErrorLine());
    EXPECT_EQ(app.Run(5).status, 0);
}

TEST(StartUpTest, ADownloadedScriptWinsAndADamagedOneSetsAllDownloadsAside) {
    const TestApp app("print(require('a'), pcall(require, 'b'))");
    for (const char* module : {"scripts/a.lua", "scripts/b.lua"})
        app.Write(module, "return 'shipped'");
    // Both downloads hold the same encoded script. Only the cut to 20 characters makes b damaged,
    // while a stays readable.
    const Bytes file = EncodeScriptFile(AsBytes("return 'downloaded'"), settings::kScriptKey);
    app.folder.Write(JoinPath(kDownloads, ScriptFileName("a")), AsText(file));
    app.folder.Write(JoinPath(kDownloads, ScriptFileName("b")), AsText(file).substr(0, 20));
    const ProgramResult run = app.Run(10);
    EXPECT_EQ(run.status, 0);
    // The first pass still uses the good download of a and fails on b; the second finds the
    // shipped copies of both. Other lines may stand between these, so the pattern lets them pass.
    EXPECT_THAT(run.output,
                testing::ContainsRegex(ScriptFileName("b") + " is damaged(.|\n)*downloaded\tfalse"
                                                             "(.|\n)*shipped\ttrue\tshipped"));
    EXPECT_EQ(StartUps(run), 2);
    // The undamaged download goes as well: downloads are dropped together, so that scripts of two
    // versions never mix.
    EXPECT_FALSE(FileExists(app.folder.Path(JoinPath(kDownloads, ScriptFileName("a")))));
}

TEST(StartUpTest, DownloadsForAnotherVersionOfTheAppAreEmptiedWithOneRestart) {
    // The shipped content is 1.2.10. Against it 1.2.9 is older, though it would sort later as
    // text, and 1.3.10 differs in the middle number; both are dropped. The same version and the
    // newer 1.2.11 are kept.
    const std::pair<const char*, bool> cases[] = {
        {"1.2.9", true}, {"1.3.10", true}, {"1.2.10", false}, {"1.2.11", false}};
    for (const auto& [downloadedVersion, outdated] : cases) {
        const TestApp app("print('shipped')");
        SetVersions(app, "1.2.10", "1.2.10");
        const TestApp update("print('downloaded')");
        SetVersions(update, "1.2.10", downloadedVersion);
        // The packed update is copied to where a finished download would lie, so the player meets
        // it at its next start.
        update.Pack();
        fs::create_directories(app.folder.Path(kDownloads));
        fs::copy(update.folder.Path("update"), app.folder.Path(kDownloads));

        const ProgramResult run = app.Run(10);
        EXPECT_THAT(run.output, HasSubstr(outdated ? "shipped" : "downloaded"))
            << downloadedVersion;
        EXPECT_EQ(StartUps(run), outdated ? 2 : 1);
        // is_empty throws for a path that does not exist, so the folder itself has to outlast its
        // contents.
        EXPECT_EQ(fs::is_empty(app.folder.Path(kDownloads)), outdated);
        EXPECT_THAT(run.output, HasNoErrorLine());
    }
}

// tarvo-pack refuses a version that the player cannot read, but content may come from elsewhere.
void ShipContentVersion(const TestApp& app, std::string_view content) {
    // Packing comes first because it makes the manifest bundle whose version is then replaced.
    app.Pack();
    const std::string config = app.folder.Path(
        JoinPath("app/data/" + kPlatformFolder, BundleFileName(AppConfig::configAssetName)));
    const std::string file = std::string(AppConfig::configAssetName) + ".json";
    Json json = ParseJson(AsText(Archive::OpenZip(config)->Read(file)));
    json["version"] = content;
    WriteFile(config, WriteZip({{file, ToBytes(ToText(json))}}));
}

TEST(StartUpTest, AShippedVersionThatDoesNotFitIsLoggedAndTheScriptsStartAllTheSame) {
    // One version has all three numbers, one stops after the first, and one has a letter for a
    // number. None of them may cause a restart, hence one pass and one error line.
    for (const char* content : {"0.9.0", "1", "1.0.x"}) {
        const TestApp app("print('running')");
        ShipContentVersion(app, content);
        const ProgramResult run = app.Run(10);
        EXPECT_EQ(StartUps(run), 1);
        EXPECT_EQ(Occurrences(run.output, "[error]"), 1) << run.output;
        EXPECT_THAT(run.output, HasSubstr("running"));
    }
}

TEST(StartUpTest, AnAppThatCannotStartSaysWhyAndExitsWithOne) {
    const auto scriptFile = [](std::string_view key) {
        return std::string(AsText(EncodeScriptFile(AsBytes("x = = 1"), key)));
    };
    // Without content the file is just removed; otherwise the text takes its place after the
    // removal.
    const struct {
        std::string file;
        std::optional<std::string> content;
        const char* message;
    } cases[] = {
        {"app/data/macro.bytes", std::nullopt, "macro.bytes: No such file"},
        {"app/data/macro.bytes", scriptFile(settings::kMacroKey), "macro.bytes: tmp:1:"},
        {"app/resources.zip", "damaged", "resources.zip"},
        {"app/app.json", "{\n{", "app.json: parse error at line 2"},
    };
    for (const auto& [file, content, message] : cases) {
        const TestApp app("print('running')");
        app.Pack();
        fs::remove(app.folder.Path(file));
        if (content) app.folder.Write(file, *content);
        const ProgramResult run = app.Run(10);
        EXPECT_EQ(run.status, 1) << file;
        EXPECT_THAT(run.output, testing::AllOf(HasSubstr(message), Not(HasSubstr("running"))));
    }

    // A shipped script that does not decode has nothing to fall back on.
    const TestApp cut("print('running')");
    cut.Pack();
    const std::string resources = cut.folder.Path("app/resources.zip");
    Archive::Files files;
    // The loop owns the archive, which therefore outlives the walk over its names and is gone
    // before the same path is written again.
    for (const auto archive = Archive::OpenZip(resources); const auto& name : archive->Names())
        files[name] = archive->Read(name);
    // at throws if the launcher is not in the archive, where operator[] would quietly add an empty
    // entry under a wrong name.
    files.at(ScriptFileName("launcher")).resize(10);
    WriteFile(resources, WriteZip(files));
    const ProgramResult cutRun = cut.Run(10);
    EXPECT_EQ(cutRun.status, 1);
    EXPECT_THAT(cutRun.output,
                AllOf(HasSubstr("not a whole gzip stream"), Not(HasSubstr("set aside"))));

    const TestApp renamed;
    // The macro file runs before the launcher is looked up, so another key set here is enough to
    // keep the launcher from being found.
    renamed.Write("macro.lua", "TarvoALG.KEY = 'other'");
    const ProgramResult run = renamed.Run(10);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.output, HasSubstr("module 'launcher' not found"));
}

TEST(StartUpTest, TwoHundredRestartsWithWorkPendingLeaveNothingOfTheOldScripts) {
    // The round lives in the settings, which outlast a restart, while each script keeps its own
    // copy. A callback left over from round 5 would compare 5 with a stored 6 and fail its assert.
    // Waiting for round % 4 frames moves the restart to different moments of the pending work, and
    // every second round also goes without its camera.
    const TestApp app(R"(
        local S = Engine.Settings
        local round = S.GetInt("round") + 1
        S.SetInt("round", round)
        local function stale() assert(S.GetInt("round") == round, "a callback outlived its VM") end

        uCoroutine.create(function() while true do Engine.Yield() stale() end end)
        Engine.Timer.Every(0, stale)
        LuaHelper.ListenUpdate(stale)
        Loader.LoadAsset("note", stale, error)
        NativeExtension.instance.loginCallback = stale
        Engine.SceneObject("made by " .. round)
        assert(not Engine.SceneObject.Find("made by " .. round - 1))
        if round % 2 == 0 then Engine.Destroy(Engine.SceneObject.Find("Main Camera")) end

        uCoroutine.create(function()
            for _ = 1, round % 4 do Engine.Yield() end
            if round > 200 then Engine.App.Quit(42) else LuaHelper.ReStart() end
        end)
    )");
    app.Write("bundles/note.txt", "text");
    // Rounds 1 to 200 wait 50 * (1 + 2 + 3 + 0) = 300 frames and round 201 waits one more, which
    // leaves ample room below 2000 for the restarts themselves.
    const ProgramResult run = app.Run(2000, {"--size", "32x64"});
    EXPECT_EQ(run.status, 42) << run.output;
    // Round 201 is the first above 200 and quits instead of restarting: 200 restarts and the first
    // start make 201 passes.
    EXPECT_EQ(StartUps(run), 201);
    EXPECT_THAT(run.output, HasNoErrorLine());
}

TEST(StartUpTest, BadUsageExitsWithTwo) {
    // In turn: no app, a size without a height, a width of zero, a negative frame count, an
    // unknown platform, a step that is no number, and an unknown option.
    const std::vector<std::string> cases[] = {{},
                                              {"app", "--size", "10"},
                                              {"app", "--size", "0x5"},
                                              {"app", "--frames", "-1"},
                                              {"app", "--platform", "toaster"},
                                              {"app", "--fixed-step", "soon"},
                                              {"app", "--what"}};
    for (const auto& arguments : cases) EXPECT_EQ(RunProgram("tarvo", arguments).status, 2);
    EXPECT_EQ(RunProgram("tarvo-pack", {"only-source"}).status, 2);
    for (const char* program : {"tarvo", "tarvo-pack"})
        EXPECT_EQ(RunProgram(program, {"--help"}).status, 0);
}

}  // namespace
}  // namespace tarvo

/*
 * Checks how the manifest of an app is read, compared with that of an update, and used to verify
 * downloaded files. The fixture installs one app and packs a second with known differences, so
 * that the installed manifest can be held against the files in the update folder. Other tests feed
 * in manifests, version files and atlas tables that are broken on purpose. Logged errors are taken
 * and compared as well, since several failures show only there and in a false or null result.
 */
#include "framework/assets/app_config.h"

#include <filesystem>

#include "engine/base/files.h"
#include "engine/reflect/class.h"
#include "framework/assets/asset_bundle_path_define.h"
#include "framework/assets/atlas_relative.h"
#include "framework/assets/loader.h"
#include "framework/core/script_file.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

// The two apps differ in known ways: one bundle is the same in both, one has new content, one
// exists only in the installed app, and one script exists only in the next.
struct AppConfigTest : EngineTest {
    AppConfigTest() {
        for (const TestApp* version : {&installed, &next})
            version->Write("bundles/same.txt", "same");
        installed.Write("bundles/changed.txt", "old");
        installed.Write("bundles/dropped.txt", "old");
        next.Write("bundles/changed.txt", "new");
        next.Write("scripts/config/items.lua", "return {}");
        // The installed app is the one that AppConfig::instance describes. The next one is merely
        // packed, for its update folder.
        installed.Install();
        next.Pack();
    }

    // An empty name gives the update folder itself, which is what VerifyAssets takes.
    std::string Update(const std::string& file) const { return next.folder.Path("update/" + file); }

    TestApp installed;
    TestApp next;
    const std::string manifestFile = BundleFileName("appconfig");
};

TEST_F(AppConfigTest, ComparingListsWhatIsNewOrChangedAndAlwaysTheManifest) {
    const auto other = Loader::BlockLoadAssetWithPath<AppConfig>(Update(manifestFile), "appconfig");
    const std::string bundle = BundleFileName("changed");
    const std::string script = ScriptFileName("config.items");
    // The installed manifest is asked what it lacks of the other. Neither the unchanged bundle nor
    // the one dropped from the new app is listed, as there is nothing to fetch for them.
    const AppConfigCompareResult result = AppConfig::instance->Compare(*other);
    EXPECT_THAT(result.files, ElementsAre(bundle, script, manifestFile));
    // The manifest counts as a flat 10000, whatever its size. An app compared with itself
    // therefore still totals 10000, as the script below asserts.
    EXPECT_EQ(result.total,
              std::ssize(ReadFile(Update(bundle))) + std::ssize(ReadFile(Update(script))) + 10000);
    EXPECT_THAT(other->allLuaConfig, ElementsAre("config.items"));

    // The good comparison has to come first, for the script then empties one of the manifest's
    // parallel lists in the shared instance. Compare must refuse lists of unequal length instead
    // of reading past the shorter one.
    Lua("local c = AppConfig.instance assert(c:Compare(c).total == 10000) c.depends.md5 = {}");
    EXPECT_THAT(LuaError("AppConfig.instance:Compare(AppConfig.instance)"),
                HasSubstr("differ in length"));
}

TEST_F(AppConfigTest, VerifyingNeedsOneManifestAndEveryListedFileWhole) {
    // A file that no manifest lists does not count, even in a subfolder. The subfolder by itself
    // fails, as it has no manifest.
    next.folder.Write("update/sub/unlisted.ab", "ignored");
    EXPECT_TRUE(AppConfig::VerifyAssets(Update("")));
    EXPECT_FALSE(AppConfig::VerifyAssets(Update("sub")));

    next.folder.Write("update/" + ScriptFileName("launcher"), "damaged");
    EXPECT_FALSE(AppConfig::VerifyAssets(Update("")));
    EXPECT_THAT(TakeErrors(),
                ElementsAre(HasSubstr("File:27363f2534222e25.bytes md5 verify failed")));

    // The damaged launcher was deleted by the failed call, and a file that is absent does not
    // fail. What fails now is the second manifest, found in the subfolder.
    std::filesystem::copy(Update(manifestFile), Update("sub"));
    EXPECT_FALSE(AppConfig::VerifyAssets(Update("")));
}

// Else the next attempt at the update would take them for done, and fail the same way for good.
TEST_F(AppConfigTest, VerifyingDeletesEveryFileThatFailsAndAManifestThatDoesNotRead) {
    const std::string bundle = Update(BundleFileName("changed"));
    const std::string script = Update(ScriptFileName("launcher"));
    for (const std::string& file : {bundle, script}) WriteFile(file, ToBytes("damaged"));
    EXPECT_FALSE(AppConfig::VerifyAssets(Update("")));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("File:" + std::string(FileNameOf(bundle))),
                                          HasSubstr("File:" + std::string(FileNameOf(script)))));
    EXPECT_FALSE(FileExists(bundle) || FileExists(script));
    // With the damaged files gone the same folder passes: listed files may be missing, but those
    // present must match their md5.
    EXPECT_TRUE(AppConfig::VerifyAssets(Update("")));

    WriteFile(Update(manifestFile), ToBytes("damaged"));
    EXPECT_FALSE(AppConfig::VerifyAssets(Update("")));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(manifestFile)));
    EXPECT_FALSE(FileExists(Update(manifestFile)));
}

// The manifest is read whole, and the others in pieces.
TEST_F(AppConfigTest, VerifyingALargeFileTakesLittleMemory) {
    const std::string bundle = Update(BundleFileName("changed"));
    {
        std::FILE* const file = std::fopen(bundle.c_str(), "wb");
        // The file is written in 300 pieces of 1 MiB. Building it in memory would raise the peak
        // before it is measured, and the later difference would then prove nothing.
        const std::string piece(1 << 20, 'x');
        for (int i = 0; i < 300; ++i) std::fwrite(piece.data(), piece.size(), 1, file);
        std::fclose(file);
    }
    const std::int64_t before = PeakMemory();
    EXPECT_FALSE(AppConfig::VerifyAssets(Update("")));
    // Peak memory may grow by less than 16 MiB for a file of 300 MiB, which rules out reading it
    // whole.
    EXPECT_LT(PeakMemory() - before, std::int64_t{16} << 20);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("md5 verify failed")));
}

TEST_F(AppConfigTest, AManifestThatPointsOutsideItselfCountsAsUnreadable) {
    // The names try a parent folder, a backslash and a bare "..". The fourth list has one bundle,
    // at index 0, that depends on index 1, and the last has a null where an entry belongs.
    for (const std::string lists :
         {R"("abs": ["../x.ab"])", R"("luas": ["a\\b.bytes"])", R"("luas": [".."])",
          R"("abs": ["x.ab"], "info": [{"depend": [1]}])", R"("info": [null])"}) {
        const Bytes json = ToBytes(R"({"type": "AppConfig", "depends": {)" + lists + "}}");
        // The bad manifest goes to the download folder, where it is preferred to the good one that
        // was shipped. Init must end with a null instance and not keep the one read before.
        temp.Write("data/2a392e3938232f/" + manifestFile,
                   AsText(WriteZip({{"appconfig.json", json}})));
        AppConfig::Init();
        EXPECT_EQ(AppConfig::instance, nullptr) << lists;
        EXPECT_THAT(TakeErrors(), Contains("Can not read app config, app can not run any more!"));
    }
}

TEST_F(AppConfigTest, TheChannelComesFromTheVersionFileAndIsKeptOnceKnown) {
    // The order matters, because a channel once known is not read again. A list throws and a
    // number gives no value, and neither is kept; the empty object settles on "default", so "beta"
    // comes too late.
    installed.folder.Write("app/data/ver.txt", "[]");
    EXPECT_THROW(AppConfig::GetChannel(), Error);
    installed.folder.Write("app/data/ver.txt", R"({"channel": 3})");
    EXPECT_EQ(AppConfig::GetChannel(), std::nullopt);
    installed.folder.Write("app/data/ver.txt", "{}");
    EXPECT_EQ(AppConfig::GetChannel(), "default");
    installed.folder.Write("app/data/ver.txt", R"({"channel": "beta"})");
    EXPECT_EQ(AppConfig::GetChannel(), "default");
}

TEST_F(AppConfigTest, ASpriteListedTwiceKeepsItsFirstAtlas) {
    AtlasRelative table;
    table.sprites = {"coin", "coin"};
    table.atlasName = {"first", "second"};
    // Entries at the same index belong together. InitMap builds the lookup from both lists, so it
    // has to run after they are filled.
    table.InitMap();
    EXPECT_EQ(table.GetAtlasName("coin"), "first");
    EXPECT_THAT(TakeErrors(), ElementsAre("coin contains"));
}

// A table that cannot be read leaves the sprites without their atlases, but the app still starts,
// whether the table's bundle does not open or opens on a table that does not parse. The log says
// why, naming the file.
TEST(AtlasTableTest, AnUnreadableTableIsLoggedAndTheAppStartsAllTheSame) {
    // This bundle is a whole zip whose JSON breaks off inside the list, so opening succeeds and
    // parsing fails.
    const std::string unparsable(AsText(WriteZip(
        {{"atlas_relative.json", ToBytes(R"({"type": "AtlasRelative", "sprites": ["coin")")}})));
    for (const auto& [bundle, reason] :
         {std::pair{std::string("no bundle at all"), ".ab: Not a zip archive"},
          std::pair{unparsable, ".ab/atlas_relative.json: parse error at line 1"}}) {
        const TestApp app(R"(print("launched"))");
        app.Pack();
        // The table is replaced after Pack, which is what creates the bundle in the first place.
        app.folder.Write("app/data/2a392e3938232f/" + BundleFileName(AtlasRelative::kAssetName),
                         bundle);
        const ProgramResult run = app.Run(30);
        EXPECT_THAT(run.output, HasSubstr(reason)) << run.output;
        EXPECT_THAT(run.output,
                    HasSubstr("Can not read atlas_relative, app can not run any more!"));
        EXPECT_THAT(run.output, HasSubstr("launched")) << run.output;
    }
}

}  // namespace
}  // namespace tarvo

/*
 * Exercises the loader from Lua, with C++ looking at what stays open. The fixture installs an app
 * with a window, a panel, an atlas and twenty small texts, and gives the scripts a load function
 * that writes each answer to a log. Tests start loads, let frames run, and then compare the log,
 * the count of open bundles and the logged errors. Since bundles close during a later frame, the
 * count is read after RunFrames and not straight after a release.
 */
#include "framework/assets/loader.h"

#include <filesystem>

#include "engine/base/files.h"
#include "engine/reflect/class.h"
#include "framework/assets/asset_bundle_path_define.h"
#include "tests/support/labels.h"
#include "tests/support/test_app.h"
#include "tests/support/web_server.h"

namespace tarvo {
namespace {

// Labels find their suite by its name as text, so a renamed fixture needs the same change here.
const TestLabel kLoaderTestStartsThreads("LoaderTest", kStartsThreads);
const TestLabel kThreadedLoaderTestStartsThreads("ThreadedLoaderTest", kStartsThreads);

// The window "Bag" shows "panel" and the sprite "coin" of the atlas "icons".
struct LoaderTest : EngineTest {
    LoaderTest() {
        app.Write("bundles/Bag.json", R"({"name": "BagWindow", "children": [
            {"components": [{"type": "Image", "sprite": {"asset": "panel"}}]},
            {"components": [{"type": "Image", "sprite": {"asset": "coin"}}]}]})");
        app.Write("bundles/panel.png", SolidPng(4, 4, {}));
        // Both sprites lie in the folder icons and so share one atlas bundle. Loading the window
        // thus opens three bundles: its own, the panel's and the atlas.
        app.Write("bundles/icons/coin.png", SolidPng(6, 2, {255, 255, 0, 255}));
        app.Write("bundles/icons/gem.png", SolidPng(3, 5, {255, 0, 0, 255}));
        // Twenty are more than the fifteen that may open at a time, so tests can catch some of
        // them still waiting.
        for (int i = 0; i < 20; ++i)
            app.Write("bundles/note" + std::to_string(i) + ".txt", "shipped");
        app.Install();
        // An answer is logged as its tag and a space, a failure with "!" in front, so a log such
        // as "!a !b " shows the outcome as well as the order. The tag lets two requests for one
        // name be told apart.
        Lua(R"(
            got, log = {}, ""
            function load(name, tag, type)
                tag = tag or name
                Loader.LoadAsset(name, function(asset) got[tag], log = asset, log .. tag .. " " end,
                                 function() log = log .. "!" .. tag .. " " end, type)
            end
        )");
    }

    // Lets ten frames pass and returns the log, emptied for the next step. It does not wait for an
    // answer, so a load that takes longer is simply missing from the result.
    std::string Settle() {
        RunFrames(10);
        const std::string log = Eval("log");
        Lua("log = ''");
        return log;
    }

    static std::string Shipped(std::string_view name) {
        return JoinPath(AssetBundlePathDefine::projectExportPath(), BundleFileName(name));
    }

    // Writes to the folder that is searched before the shipped bundles. The content is stored as
    // given, which lets a test put a damaged bundle there.
    void Download(std::string_view name, std::string_view content) {
        temp.Write(
            JoinPath("data/" + AssetBundlePathDefine::platformHexName(), BundleFileName(name)),
            content);
    }

    TestApp app;
};

TEST_F(LoaderTest, RequestsMergeAndCountAndTheLastReleaseClosesTheBundleWithItsDependencies) {
    // Nothing may be answered inside the call while the asset is not loaded yet, hence the empty
    // log.
    Lua("load('Bag', 'a') load('Bag', 'b') assert(log == '')");
    EXPECT_EQ(Settle(), "a b ");
    EXPECT_EQ(Bundle::OpenCount(), 3);
    // The third request is answered at once with the same object, as the asset is loaded by now.
    // That makes three references; the release by name and the one by object leave one, so the
    // bundles stay open.
    Lua(R"(
        load("Bag", "c")
        assert(log == "c " and got.c == got.a and not got.a.active, "at once, and inactive")
        coin = got.a.transform:GetChild(1):GetComponent(Engine.Image).sprite
        Loader.UnLoadAssetWithName("Bag")
        Loader.UnLoadAsset(got.a)
    )");
    RunFrames();
    EXPECT_EQ(Bundle::OpenCount(), 3);
    // The last release does not close anything by itself: the sprite is still alive right after
    // the call and goes with the next frame.
    Lua("Loader.UnLoadAsset(got.a) assert(Engine.IsAlive(coin))");
    RunFrames();
    EXPECT_EQ(Bundle::OpenCount(), 0);
    Lua("assert(not Engine.IsAlive(got.a) and not Engine.IsAlive(coin))");
}

TEST_F(LoaderTest, SpritesComeFromTheirAtlasAndReleasingOneOnTheWayDoesNotCancelAnother) {
    // Both sprites wait for the same atlas. Dropping the request for gem must give back just its
    // own reference, or coin would never arrive.
    Lua("load('coin') load('gem') Loader.UnLoadAssetWithName('gem')");
    EXPECT_EQ(Settle(), "coin ");
    // The pixel just left of the sprite has the sprite's own yellow. Without this repeated edge,
    // filtering would mix in colours of its neighbours.
    Lua(R"(
        local rect = got.coin.rect
        assert(got.coin.name == "coin" and rect.size == Vector2(6, 2))
        assert(got.coin.texture:GetPixel(rect.x - 1, rect.y) == Color(1, 1, 0), "its edge is repeated")
        Loader.UnLoadAsset(got.coin)
    )");
    RunFrames();
    EXPECT_EQ(Bundle::OpenCount(), 0);
}

TEST_F(LoaderTest, ABundleReleasedWhileItOpensOrIsReadAnswersNobodyAndCloses) {
    // The window bundle is released in the same frame, while it opens, and the text one frame
    // later. With error as the callback, an answer would raise instead of passing unseen.
    Lua(R"(
        for i = 1, 2 do Loader.LoadAssetBundle("Bag.ab", error, error) end
        for i = 1, 2 do Loader.UnLoadAssetBundle("Bag.ab") end
        load("note0")
    )");
    RunFrames();
    Lua("Loader.UnLoadAssetWithName('note0')");
    EXPECT_EQ(Settle(), "");
    // A false result means that there was no reference left to give back.
    EXPECT_FALSE(AssetBundleManager::Instance().UnLockAB("Bag.ab"));
    EXPECT_FALSE(AssetBundleManager::Instance().UnLockAB("note0.ab"));
}

TEST_F(LoaderTest, AtMostFifteenBundlesOpenAtATimeAndAnOpenOneNeverAnswersInsideTheCall) {
    Lua(R"(
        opened = 0
        function count(entry) opened = opened + 1 last = entry end
        for i = 0, 19 do Loader.LoadAssetBundle("note" .. i .. ".ab", count) end
    )");
    RunFrames();
    // Fifteen of the twenty requests are answered after the first frame and the other five after
    // the second.
    EXPECT_EQ(Eval("opened"), "15");
    RunFrames();
    // Unlike LoadAsset, which answers at once for a loaded asset, this call keeps the count at 20
    // until a frame has run. The entry then has two references, one for each request for note0.
    Lua("assert(opened == 20) Loader.LoadAssetBundle('note0.ab', count) assert(opened == 20)");
    RunFrames();
    Lua("assert(opened == 21 and last.refCount == 2 and last.ab:LoadAsset('note0').text == "
        "'shipped')");
}

TEST_F(LoaderTest, ADownloadedCopyWinsUnlessItIsDamaged) {
    Download("note0", AsText(WriteZip({{"note0.txt", ToBytes("downloaded")}})));
    Download("note1", "damaged");
    Lua("load('note0') load('note1')");
    Settle();
    Lua("assert(got.note0.text == 'downloaded' and got.note1.text == 'shipped')");
    // The one error is for the damaged download of note1, which the shipped copy then replaces.
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(LoaderTest, EachFailureCallsEveryErrorCallbackOnceAndTheNextRequestStartsAfresh) {
    Lua("load('unknown')");
    EXPECT_EQ(Settle(), "!unknown ");
    // One error line, so that the crash reporter makes one report of one miss.
    EXPECT_THAT(TakeErrors(),
                ElementsAre(BundleFileName("unknown") +
                            ":unknown does not exists in the filelist,please check!"));
    EXPECT_THAT(TakeWarnings(), ElementsAre(::testing::StartsWith(
                                    "\"unknown\" is no asset of the app, asked for at test:")));

    // With the panel's bundle gone, a dependency of the window cannot open. Both merged requests
    // must hear of it, and the bundles that did open have to close again.
    std::filesystem::rename(Shipped("panel"), temp.Path("panel"));
    Lua("load('Bag', 'a') load('Bag', 'b')");
    EXPECT_EQ(Settle(), "!a !b ");
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("can't be loaded and the complete event")));
    EXPECT_EQ(Bundle::OpenCount(), 0);
    // The bundle must be back before the window is asked for again, to show that the earlier
    // failure is not remembered.
    std::filesystem::rename(temp.Path("panel"), Shipped("panel"));

    // The text exists, but not as a texture, so the request fails on the type alone.
    Lua("load('note0', 'wrong', Engine.Texture)");
    EXPECT_EQ(Settle(), "!wrong ");
    Lua("Loader.UnLoadAssetWithName('note0') load('Bag')");
    EXPECT_EQ(Settle(), "Bag ");
    // These three are the window, the panel and the atlas, so nothing of note0 is left open.
    EXPECT_EQ(Bundle::OpenCount(), 3);
}

TEST_F(LoaderTest, AGroupAnswersOnceWhenAllOfItHasReported) {
    // An empty group answers inside the call, with 0 assets. The group with one unknown name calls
    // its error callback once, although its other two assets exist.
    Lua(R"(
        function group(names)
            Loader.LoadAssetGroup(names, function(assets) log = log .. #assets .. " " got = assets end,
                                  function() log = log .. "! " end)
        end
        group({})
        group({"note0", "unknown", "note1"})
        assert(log == "0 ")
        group({"Bag", "note2"})
    )");
    EXPECT_EQ(Settle(), "0 ! 2 ");
    // A group hands over its window active, whereas LoadAsset leaves it inactive.
    Lua("assert(got[1].active and got[2].name == 'note2')");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("unknown does not exists in the filelist")));
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("\"unknown\" is no asset of the app")));
}

TEST_F(LoaderTest, BuiltInContentGetsItsSpriteOnceTheLoaderHasFetchedTheAtlas) {
    // The sprite exists before its picture does: it is resolved without a texture, and onBound
    // tells when the atlas has arrived.
    const auto sprite =
        std::static_pointer_cast<Sprite>(Bundle::Resolve({"gem", nullptr, "icons"}));
    int bound = 0;
    sprite->onBound.Add([&] { ++bound; });
    // The second pass shows that a restart takes the texture away again and that the new loader
    // binds the same sprite once more.
    for (int restart = 1; restart <= 2; ++restart) {
        EXPECT_FALSE(IsAlive(sprite->texture));
        Loader::Instance();
        RunFrames(5);
        EXPECT_EQ(bound, restart);
        EXPECT_TRUE(IsAlive(sprite->texture) && sprite->rect.Size() == Vector2(3, 5));
        SingtonMng::Destroy();
        RunFrames();
    }
}

TEST_F(LoaderTest, ReleasingAComponentReleasesTheAssetNamedAsItsObject) {
    Lua("load('note0')");
    Settle();
    // The object is a new one that the loader never made. Its name alone decides which asset is
    // released.
    Lua("Loader.UnLoadAsset(Engine.SceneObject('note0').transform)");
    RunFrames();
    EXPECT_EQ(Bundle::OpenCount(), 0);
}

TEST_F(LoaderTest, AnObjectMayReleaseTheAssetThatItShowsWhenItGoes) {
    Lua("load('note0')");
    Settle();
    // The component's object has a child named note0, and destroying the object releases the asset
    // of that name.
    Destroy(Build(
        R"({"components": [{"type": "DestroyAutoUnload"}], "children": [{"name": "note0"}]})"));
    RunFrames(2);
    EXPECT_EQ(Bundle::OpenCount(), 0);
}

TEST_F(LoaderTest, BlockingLoadsTakeTheRoadThatTheirPathNames) {
    // The text starts with the three bytes of a UTF-8 byte order mark. BlockLoadText drops them
    // and returns "hi", while BlockLoadBytes keeps all 3 + 2 = 5.
    temp.Write("data/text", "\xEF\xBB\xBFhi");
    temp.Write("data/picture", SolidPng(3, 2, {}));
    Lua(R"(
        local folder = Engine.App.dataFolder .. "/"
        for _, at in ipairs({folder, "file://" .. folder}) do
            assert(Loader.BlockLoadText(at .. "text") == "hi" and #Loader.BlockLoadBytes(at .. "text") == 5)
            assert(Loader.BlockLoadTexture(at .. "picture").width == 3)
            assert(Loader.BlockLoadTexture(at .. "text").width == 1)
            assert(not Loader.BlockLoadText(at .. "gone") and not Loader.BlockLoadTexture(at .. "gone"))
        end
        assert(not pcall(Loader.BlockLoadBytes, folder .. "gone"))
    )");
    EXPECT_EQ(TakeErrors().size(), 1u) << "only the web text load logs";
}

using ThreadedLoaderTest = LoaderTest;

TEST_F(ThreadedLoaderTest, ASpriteNamedByAnAddressIsDownloaded) {
    WebServer server;
    server.Serve("/face", {.body = SolidPng(5, 4, {})});
    server.Serve("/page", {.body = "<html>"});
    for (const std::string name : {"face", "page", "gone"}) {
        Lua("load('" + server.Url("/" + name) + "', '" + name + "', Engine.Sprite)");
        // Waiting for each answer before the next request keeps the log in a fixed order. The test
        // for the ending fits success and failure alike, as both end in the name and a space.
        ASSERT_TRUE(RunUntil([&] { return Eval("log").ends_with(name + " "); }));
    }
    EXPECT_EQ(Settle(), "face !page !gone ");
    // The pivot is half the size in whole numbers: 5 / 2 gives 2 and 4 / 2 gives 2.
    Lua("assert(got.face.pivot == Vector2(2, 2))");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("not a whole PNG"), HasSubstr("404")));
}

TEST_F(ThreadedLoaderTest, ARestartAtAnyMomentOfALoadLeavesNothingOpen) {
    const int textures = Texture::LiveCount();
    // Restarting after 0 to 5 frames catches the loads at different stages: just requested,
    // waiting for a free place, opening or done.
    for (int frames = 0; frames < 6; ++frames) {
        Lua("load('Bag') load('gem') for i = 0, 19 do load('note' .. i) end");
        RunFrames(frames);
        SingtonMng::Destroy();
        RunFrames();
        EXPECT_EQ(Bundle::OpenCount(), 0);
        EXPECT_LE(Texture::LiveCount(), textures + 1) << "the white texture may have been made";
    }
}

// The scrambled line alone names nothing that the script's author knows.
TEST(LoaderInThePlayerTest, AMissingAssetIsNamedAsTheScriptAskedForItWithTheScriptsPlace) {
    const TestApp app(R"(require("ui.counter")
uCoroutine.create(function()
    Engine.Yield(Engine.Seconds(0.1))
    Loader.LoadAsset("CounterWindw", nil, function() print("failed in the coroutine") end)
end))");
    app.Write("scripts/ui/counter.lua", R"(local function open()
    Loader.LoadAsset("CounterWindw", nil, function() print("failed in the module") end)
end
open())");
    // The asset's true name is one letter away from the one asked for, close enough for the
    // warning to suggest it.
    app.Write("bundles/CounterWindow.json", "{}");
    const std::string output = app.Run(20).output;
    const std::string missing = BundleFileName("CounterWindw") +
                                ":CounterWindw does not exists in the filelist,please check!";
    std::vector<std::string> followers;
    for (std::size_t at = output.find(missing); at != std::string::npos;
         at = output.find(missing, at + 1)) {
        // Takes the whole line after the one with the error, so the warning has to follow
        // directly, with no other output between them.
        const std::size_t next = output.find('\n', at) + 1;
        followers.push_back(output.substr(next, output.find('\n', next) - next));
    }
    const auto lineFor = [](const char* place) {
        return ::testing::EndsWith(
            "[warning] \"CounterWindw\" is no asset of the app, asked for at " +
            std::string(place) + "; did you mean CounterWindow?");
    };
    // The module fails first, as it runs during require; the coroutine asks 0.1 seconds later.
    EXPECT_THAT(followers, ElementsAre(lineFor("ui.counter:2"), lineFor("launcher:4")));
    EXPECT_THAT(output,
                AllOf(HasSubstr("failed in the module"), HasSubstr("failed in the coroutine")));
}

}  // namespace
}  // namespace tarvo

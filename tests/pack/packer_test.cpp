/*
 * Runs the packer on small apps written to folders of their own and checks its output, its
 * refusals and what the player makes of the result. Most tests write source files into a TestApp,
 * then pack it expecting success, or try to and look at the exit status and message. Two go
 * further: one compares the packer's verdict on a wired call with what happens when the event is
 * fired in this process, and one runs the packed app. The atlas test calls the atlas packer
 * directly and reads the pages back pixel by pixel.
 */
#include <fmt/core.h>

#include "engine/base/files.h"
#include "engine/content/bundle.h"
#include "engine/content/sprite.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/controls/toggle.h"
#include "framework/assets/app_config.h"
#include "framework/assets/asset_bundle_path_define.h"
#include "pack/atlas_packer.h"
#include "tests/support/environment.h"
#include "tests/support/picture_files.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

using PackerTest = EngineTest;

TEST_F(PackerTest, TheSameSourcePacksToTheSameBytesInEveryTimeZone) {
    // Each app has a folder of its own, so equal results cannot come from one run reusing the
    // output of the other.
    const TestApp apps[2];
    for (const TestApp& app : apps) {
        // The address comparison is true for the first element, so the first app packs in one zone
        // and the second in the other. The variable is set before Pack so that the packer runs
        // under it.
        const ScopedVariable zone("TZ", &app == apps ? "America/New_York" : "Asia/Tokyo");
        app.Write("bundles/icons/a.png", SolidPng(3, 3, {1, 2, 3, 4}));
        app.Write("bundles/Row.json", R"({"name": "Row"})");
        app.Pack();
    }
    for (const char* output : {"app", "update"}) {
        // Compared inside EXPECT_TRUE, so that a difference does not print the bytes of two whole
        // folders.
        EXPECT_TRUE(ReadFolder(apps[0].folder.Path(output)) ==
                    ReadFolder(apps[1].folder.Path(output)));
    }
    // The folder icons becomes one bundle and Row another. The count also guards the comparison
    // above, which two empty folders would pass.
    EXPECT_EQ(ReadFolder(apps[0].folder.Path("update")).size(), 5u)
        << "two bundles, two tables, a script";
}

TEST_F(PackerTest, ARefusalNamesTheFileAndThePlaceAndWritesNothing) {
    const std::string png = SolidPng(1, 1, {});
    const struct {
        const char* file;
        std::string content;
        const char* message;
    } cases[] = {
        {"app.json", R"({"name": "T"})", "app.json: \"version\" is required"},
        {"app.json", R"({"name": "T", "verison": "1.0"})",
         "app.json: unknown key \"verison\" for an app; did you mean version?"},
        {"app.json", R"({"name": "T", "version": "1.0a"})",
         "app.json: version: \"1.0a\" is not a dotted version that ends in a number"},
        {"app.json", R"({"name": "T", "version": "1"})", "version: \"1\" is not a dotted version"},
        {"app.json", R"({"name": "T", "version": "1.0", "contentVersion": "1.x"})",
         "app.json: contentVersion: \"1.x\" is not a dotted version"},
        {"bundles/A.json", R"({"components": [{"type": "TButon"}]})",
         "bundles/A.json: components[0]: unknown type \"TButon\"; did you mean TButton?"},
        {"bundles/A.json", R"({"rect": {"sizeDetla": [1, 1]}})",
         "bundles/A.json: rect: unknown key \"sizeDetla\" for Transform; did you mean sizeDelta?"},
        {"bundles/A.json", R"({"components": [{"type": "Image", "sprite": {"asset": "Taken"}}]})",
         "components[0].sprite: there is no asset \"Taken\"; did you mean taken?"},
        {"bundles/A.json",
         R"({"components": [{"type": "Image", "sprite": {"asset": "t", "typo": 1}}]})",
         "components[0].sprite: unknown key \"typo\"; did you mean type?"},
        {"bundles/A.json",
         R"({"components": [{"type": "Mediator", "names": ["a", "b"], "monos": [{"ref": ""}]}]})",
         "bundles/A.json: components[0].names: 2 names for 1 references in monos"},
        {"bundles/A.json", R"({"children": [{"components": [{"type": "TListItem",
            "monos": [{"ref": ""}]}]}]})",
         "bundles/A.json: children[0].components[0].monos: 0 names for 1 references in monos"},
        {"bundles/A.json", R"({"components": [{"type": "MediatorOpenAnim", "names": ["a"]}]})",
         "components[0].names: 1 names for 0 references"},
        {"bundles/A.json", R"({"components": [{"type": "UIAutoPath", "uiRoot": "MainUi"}]})",
         "bundles/A.json: components[0].uiRoot: \"MainUi\" is no layer of the UI root UIRoot; "
         "did you mean MainUI?"},
        {"resources/A.json", R"({"components": [{"type": "UIAutoPath", "uiRoot": "Top"}]})",
         "resources/A.json: components[0].uiRoot: \"Top\" is no layer"},
        {"bundles/A.json", R"({"components": [{"type": "Button", "onClick": [
            {"target": {"ref": "", "type": "Button"}, "method": "OnPointerClik"}]}]})",
         "bundles/A.json: components[0].onClick[0].method: Button has no method "
         "\"OnPointerClik\" that takes this event; did you mean OnPointerClick?"},
        {"scripts/ui/bad.lua", "\nx = = 1", "scripts/ui/bad.lua:2:"},
        {"bundles/A.json", "{\n\n}}", "bundles/A.json: parse error at line 3"},
        {"bundles/A.json", R"({"rect": {"pivot": 1}})",
         "bundles/A.json: rect.pivot: expected Vector2"},
        {"bundles/A.json", R"({"components": [{"type": "Image", "sprite": {"asset": "gone"}}]})",
         "components[0].sprite: there is no asset \"gone\""},
        {"resources/A.json", R"({"components": [{"type": "Image", "sprite": {"asset": "taken"}}]})",
         "resources/A.json: components[0].sprite: there is no asset"},
        {"scene.json", R"({"chidlren": []})", "scene.json: unknown key"},
        {"bundles/items.json", R"({"items": [{"name": "sword"}]})",
         "bundles/items.json: unknown key \"items\" for SceneObject (an object at the top of a "
         ".json is a template, or a data asset if it has a \"type\"; data for the scripts ships "
         "as a TextAsset with an array at the top, or in a file of another extension, such as "
         ".txt)"},
        {"bundles/items.json", R"({"type": "TextAsset", "items": []})",
         "bundles/items.json: unknown key \"items\" for TextAsset (an object at the top"},
        {"bundles/a.png", "text", "bundles/a.png: not a whole PNG"},
        {"bundles/icons/a.txt", "text", "bundles/icons/a.txt: not a whole PNG"},
        {"bundles/icons/taken.png", png, "another sprite or bundle is named \"taken\""},
        {"bundles/taken.txt", "", "the name \"taken\" is taken"},
        {"bundles/appconfig.txt", "", "the name \"appconfig\" is taken"},
    };
    for (const auto& [file, content, message] : cases) {
        // A new app for every case, so that neither a bad file nor any output of the case before
        // can affect this one.
        const TestApp app;
        // Present in every case: it is the near name suggested for Taken, the asset that a file in
        // resources may not refer to, and the name that a second file may not claim.
        app.Write("bundles/taken.png", png);
        app.Write(file, content);
        const ProgramResult packed = app.TryPack();
        // Exactly 1, so that an end with some other status does not pass for a refusal.
        EXPECT_EQ(packed.status, 1) << file;
        EXPECT_THAT(packed.output, HasSubstr(message));
        EXPECT_FALSE(FolderExists(app.folder.Path("app")));
    }
}

// The player calls a wired method with the event's arguments, or with none.
// Each of these once made the packer spin for good, take a GiB, or print the decoder's own lines.
TEST_F(PackerTest, AHostilePictureIsRefusedAtOnceInOneLineWithTheDecodersReason) {
    // A valid picture of two by two grey samples, which the CRC case then spoils in its checksum
    // alone.
    const PngSamples grey{.width = 2, .height = 2, .depth = 8, .samples = {1, 2, 3, 4}};
    // Each picture is broken in a different way: a chunk that claims far more bytes than the file
    // holds, a wrong checksum, a bit depth of 3 that PNG does not allow, and a JPEG with 12-bit
    // samples.
    const struct {
        const char* name;
        Bytes file;
        std::string reason;
    } pictures[] = {
        {"bkgd.png", PngClaimingTooMuch("bKGD"),
         "the PNG's chunk bKGD claims 1073741823 bytes, and only 12 are left"},
        {"itxt.png", PngClaimingTooMuch("iTXt"), "the PNG's chunk iTXt claims 1073741823 bytes"},
        {"crc.png", PngWithABadCrc(grey), "the PNG does not decode: IDAT: CRC error"},
        {"ihdr.png", PngOf({{"IHDR", PngHeader(2, 2, 3, kGrey)}, {"IEND", {}}}),
         "the PNG does not decode: Invalid IHDR data (after: Invalid bit depth in IHDR)"},
        {"deep.jpg", GreyJpeg(8, 8, 12),
         "the JPEG's header does not read: Unsupported JPEG data precision 12"},
    };
    for (const auto& picture : pictures) {
        // The same picture once as an asset of its own and once in a folder that is packed into an
        // atlas, since both ways have to refuse it.
        for (const char* folder : {"bundles/", "bundles/icons/"}) {
            const std::string file = folder + std::string(picture.name);
            const TestApp app;
            app.Write(file, AsText(picture.file));
            const ProgramResult packed = app.TryPack();
            // Processor time rather than time on the clock, so a busy machine does not fail the
            // test.
            EXPECT_LT(packed.cpuSeconds, 10) << file;
            EXPECT_EQ(packed.status, 1) << file;
            EXPECT_THAT(packed.output, HasSubstr(file + ": " + picture.reason));
            // A single line break means a single line of output, with nothing from the decoder
            // before or after the packer's message.
            EXPECT_EQ(std::ranges::count(packed.output, '\n'), 1) << packed.output;
            EXPECT_THAT(packed.output, testing::Not(HasSubstr("libpng")));
        }
    }
}

// The expected verdict is not written down in the table. The player's own behaviour decides it, so
// packer and player cannot drift apart unnoticed.
TEST_F(PackerTest, AWiredCallIsRefusedExactlyWhenThePlayerCouldNeverMakeIt) {
    const struct {
        const char* control;
        const char* event;
        const char* method;
        // Fires the control's event with an argument of the type it carries: a bool, a float, an
        // int or none. The lambdas capture nothing, which lets them convert to plain function
        // pointers.
        void (*fire)(SceneObject& form);
    } cases[] = {
        {"Toggle", "onValueChanged", "Play",
         [](SceneObject& form) { form.GetComponent<Toggle>()->onValueChanged(true); }},
        {"Toggle", "onValueChanged", "SetDuration",
         [](SceneObject& form) { form.GetComponent<Toggle>()->onValueChanged(true); }},
        {"Slider", "onValueChanged", "SetDuration",
         [](SceneObject& form) { form.GetComponent<Slider>()->onValueChanged(0.5f); }},
        {"Dropdown", "onValueChanged", "Stop",
         [](SceneObject& form) { form.GetComponent<Dropdown>()->onValueChanged(1); }},
        {"Dropdown", "onValueChanged", "SetDuration",
         [](SceneObject& form) { form.GetComponent<Dropdown>()->onValueChanged(1); }},
        {"Button", "onClick", "Stop",
         [](SceneObject& form) { form.GetComponent<Button>()->onClick(); }},
        {"Button", "onClick", "Revert",
         [](SceneObject& form) { form.GetComponent<Button>()->onClick(); }},
    };
    for (const auto& [control, event, method, fire] : cases) {
        // Doubled braces come out of fmt as single ones; the three {} take the control, its event
        // and the method.
        const std::string form = fmt::format(R"({{"components": [{{"type": "AnimGroup"}},
            {{"type": "{}", "{}": [{{"target": {{"ref": "", "type": "AnimGroup"}},
                                     "method": "{}"}}]}}]}})",
                                             control, event, method);
        // The same text is built and fired here and packed below, so both verdicts are about one
        // form.
        fire(Build(form));
        // Read right after the event, so that the errors counted are those of this form.
        const bool failsInThePlayer = !TakeErrors().empty();
        const TestApp app;
        app.Write("bundles/Form.json", form);
        const ProgramResult packed = app.TryPack();
        // Checked both ways: a call that works in the player must pack, and one that fails there
        // must be refused.
        EXPECT_EQ(packed.status, failsInThePlayer ? 1 : 0) << control << "." << method;
        if (failsInThePlayer) {
            EXPECT_THAT(packed.output,
                        HasSubstr(fmt::format(
                            "AnimGroup has no method \"{}\" that takes this event", method)));
        }
    }
}

TEST_F(PackerTest, AWindowsLayerIsOneThatTheAppsOwnUIRootHas) {
    const TestApp app;
    // The app brings its own root, whose layer PopupUI lies below LayerTop and not directly under
    // the root. A layer is therefore looked for at any depth shown here, down to a grandchild.
    app.Write("resources/UIRoot.json", R"({"components": [{"type": "UIAutoRoot"}],
        "children": [{"name": "LayerTop", "children": [{"name": "PopupUI"}]}]})");
    // The animation lists one reference and no names, and that packs. For MediatorOpenAnim names
    // may be left out, unlike for TListItem, where 0 names for 1 reference is refused.
    app.Write("bundles/Popup.json", R"({"components": [{"type": "UIAutoPath", "uiRoot": "PopupUI"}],
        "children": [{"name": "Body", "components": [{"type": "ScaleAnimation"},
            {"type": "MediatorOpenAnim", "monos": [{"ref": "Body", "type": "ScaleAnimation"}]}]}]})");
    // Has to succeed before Main.json is added, which shows that the later refusal is due to that
    // file.
    app.Pack();
    // MainUI is a layer in an app without a root of its own, where it is even suggested as a
    // correction. Here the app's root replaces that one and has no such layer.
    app.Write("bundles/Main.json",
              R"({"components": [{"type": "UIAutoPath", "uiRoot": "MainUI"}]})");
    EXPECT_THAT(app.TryPack().output,
                HasSubstr("bundles/Main.json: components[0].uiRoot: \"MainUI\" is no layer of "
                          "the UI root UIRoot"));
}

// What looks like a reference inside data is data too: it names no dependency and is not rewritten.
TEST_F(PackerTest, AJsonFileWithNoObjectAtItsTopShipsAsATextAssetOfItsOwnText) {
    // The line break and the indent inside the literal are part of the text, so the comparison
    // below also shows that the file is not reformatted.
    constexpr std::string_view kItems = R"([{"name": "sword", "icon": {"asset": "coin"}},
    {"name": "shield"}])";
    // The exit status tells how the script ended: 5 after the three prints, 6 if the bundle did
    // not load. Lua counts from 1, so element 2 of the decoded list is the shield.
    const TestApp app(R"(
        Loader.LoadAsset("items", function(items)
            print("bundle: " .. items.text)
            print("levels: " .. Engine.Resources.Load("levels", Engine.TextAsset).text)
            print("decoded: " .. LuaJson.decode(items.text)[2].name)
            Engine.App.Quit(5)
        end, function() Engine.App.Quit(6) end))");
    app.Write("bundles/items.json", kItems);
    // The asset that the data seems to refer to does exist, so a dependency on it could be
    // recorded if the packer took the data for a reference.
    app.Write("bundles/icons/coin.png", SolidPng(2, 2, {}));
    app.Write("resources/levels.json", "[1, 2, 3]");
    const ProgramResult run = app.Run(30);

    EXPECT_EQ(run.status, 5) << run.output;
    // The line break at the end of the expected part makes sure that nothing follows the text.
    EXPECT_THAT(run.output, HasSubstr("bundle: " + std::string(kItems) + "\n"));
    EXPECT_THAT(run.output, HasSubstr("levels: [1, 2, 3]\n"));
    EXPECT_THAT(run.output, HasSubstr("decoded: shield\n"));
    EXPECT_THAT(run.output, HasNoErrorLine());

    app.Install();
    const AppConfigABDepends& manifest = AppConfig::Current().Manifest();
    // abs lists the bundle files and info runs parallel to it, so a place in one is the index into
    // the other, and dependencies are such indices too.
    const auto items = std::ranges::find(manifest.abs, BundleFileName("items"));
    ASSERT_NE(items, manifest.abs.end());
    const int index = static_cast<int>(items - manifest.abs.begin());
    // A bundle lists itself among its dependencies. Anything beyond its own index would mean that
    // the coin had been taken for a reference.
    EXPECT_THAT(manifest.info[index]->depend, ElementsAre(index));
}

TEST_F(PackerTest, AnAtlasKeepsEverySpriteWholeAcrossAsManyPagesAsItNeeds) {
    // The pivot in the meta file is a fraction of the picture's size. For the picture of 1100 by
    // 1100, [0, 1] becomes (0, 1100) in pixels, as checked below.
    Archive::Files pictures{{"0.png.meta", ToBytes(R"({"pivot": [0, 1]})")}};
    // The red channel is the picture's number, so a pixel that belongs to a neighbour is
    // recognised by its colour.
    const auto colorOf = [](int i) { return Color32{static_cast<std::uint8_t>(i), 0, 0, 255}; };
    // The first two are large, and the others vary from 1 to 90 wide and 1 to 70 high. Number 2,
    // for example, is 1 + 14 % 90 = 15 wide and 1 + 26 % 70 = 27 high.
    const auto sizeOf = [](int i) {
        return i < 2 ? Vector2(1100, 1100) : Vector2(1 + i * 7 % 90, 1 + i * 13 % 70);
    };
    for (int i = 0; i < 40; ++i) {
        pictures[std::to_string(i) + ".png"] =
            ToBytes(SolidPng(sizeOf(i).x, sizeOf(i).y, colorOf(i)));
    }
    // The packed bytes go through the archive and bundle readers in memory, so the atlas is
    // checked as it would be loaded and not as the packer holds it.
    const auto bundle = std::make_shared<Bundle>(
        Bundle::Index(Archive::InMemory(PackAtlas("all", pictures, ""), "")));
    const auto atlas = std::static_pointer_cast<SpriteAtlas>(bundle->Load("all"));

    // The two large pictures take a page each, and the 38 small ones have to fit in beside them
    // without a third.
    EXPECT_EQ(atlas->pages.size(), 2u);
    EXPECT_EQ(atlas->GetSprite("0")->pivot, Vector2(0, 1100));
    for (int i = 0; i < 40; ++i) {
        const Sprite& sprite = *atlas->GetSprite(std::to_string(i));
        EXPECT_EQ(sprite.rect.Size(), sizeOf(i));
        // Both points lie just outside the sprite: for a rect from (10, 10) of size 15 by 27 they
        // are (9, 9) and (25, 37). They must still have the sprite's colour, because filtering at
        // an edge also reads the pixel next to it and would otherwise blend in a neighbour.
        for (const Vector2& corner : {sprite.rect.Min() - 1.0f, sprite.rect.Max()}) {
            EXPECT_EQ(sprite.texture->GetPicture().At(corner.x, corner.y), colorOf(i)) << i;
        }
    }
}

}  // namespace
}  // namespace tarvo

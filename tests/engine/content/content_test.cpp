/*
 * Exercises the road from JSON text and zipped bundles to live scene objects and assets, and the
 * settings file that Lua reads and writes. Loot, Chest and Mood exist only for these tests; the
 * fixture registers them, so that templates can name them. Templates are built straight from JSON
 * or loaded through a Bundle written to the temporary folder. Failures come out in two ways:
 * building a template or parsing JSON throws Error, while bundles and settings log the error and
 * carry on, and TakeErrors then gives the log.
 */
#include "engine/base/files.h"
#include "engine/content/bundle.h"
#include "engine/content/json.h"
#include "engine/content/object_template.h"
#include "engine/content/sprite.h"
#include "engine/reflect/class.h"
#include "engine/scene/app.h"
#include "engine/scene/frame.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

enum class Mood { Calm, Wild };
// The names stand in the order of the enumerators, and a template must spell one of them exactly:
// "Mad" is refused with the list of both.
void Describe(Enum<Mood>& e) { e.Values({"Calm", "Wild"}); }

struct Loot : Object {
    static void Describe(Class<Loot>& c) { c.Field("count", &Loot::count); }
    int count = 0;
};

// Has one field for each kind of value that a template can hold: an enum, a colour, owned objects,
// references to a component and to an object, and an asset. The field "opened" is marked
// kNotAuthored, so a template that sets it is refused and a copy starts with the default.
struct Chest : Component {
    static void Describe(Class<Chest>& c) {
        c.Base<Component>()
            .Field("mood", &Chest::mood)
            .Field("tint", &Chest::tint)
            .Field("loot", &Chest::loot)
            .Field("other", &Chest::other)
            .Field("lid", &Chest::lid)
            .Field("icon", &Chest::icon)
            .Field("opened", &Chest::opened, kNotAuthored);
    }
    // Keeps what the reference was at this moment, so that a test can tell that references are
    // already resolved when OnCreate runs, not just some time later.
    void OnCreate() override { lidWhenCreated = lid; }

    Mood mood = Mood::Calm;
    Color tint;
    std::vector<std::shared_ptr<Loot>> loot;
    Ref<Chest> other;
    Ref<SceneObject> lid;
    std::shared_ptr<Sprite> icon;
    bool opened = false;
    Ref<SceneObject> lidWhenCreated;
};

struct ContentTest : EngineTest {
    ContentTest() { RegisterTypes(TypesOf<Chest>()); }

    // Returns the path of the archive, ready for Bundle::Open.
    std::string WriteBundle(const std::string& name, const Archive::Files& files) {
        return temp.Write(name, AsText(WriteZip(files)));
    }
};

TEST_F(ContentTest, AnInstanceHasTheAuthoredMembersAndRefersToItsOwnTree) {
    Chest& outside = SceneObject::Create("outside").AddComponent<Chest>();
    SceneObject& first = Build(R"({"name": "Chest", "rect": {"sizeDelta": [40, 20]},
        "components": [{"type": "Chest", "mood": "Wild", "tint": [1, 0, 0], "loot": [{"count": 3}],
                        "lid": {"ref": "Top/Lid"}}],
        "children": [{"name": "Top", "children": [{"name": "Lid", "active": false}]}]})");
    Chest& original = *first.GetComponent<Chest>();
    original.opened = true;
    // This target lies outside the copied tree, so the copy must go on referring to the same
    // object. The lid lies inside the tree, so the copy must refer to its own lid instead.
    original.other = outside;

    SceneObject& second = Instantiate(first);
    Chest& copy = *second.GetComponent<Chest>();
    EXPECT_EQ(copy.mood, Mood::Wild);
    EXPECT_EQ(copy.tint, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(copy.opened);
    EXPECT_EQ(copy.other.Get(), &outside);
    EXPECT_EQ(copy.lidWhenCreated.Get(), &second.GetTransform().Find("Top/Lid")->GetSceneObject());
    EXPECT_FALSE(copy.lid->IsActive());
    EXPECT_EQ(copy.loot.at(0)->count, 3);
    // The loot is owned, not shared: the copy has equal values in objects of its own.
    EXPECT_NE(copy.loot[0], original.loot[0]);
    EXPECT_EQ(second.GetTransform().GetRect().Size(), Vector2(40, 20));
    // The lid's template gives no rect, so this is the default size.
    EXPECT_EQ(copy.lid->GetTransform().GetRect().Size(), Vector2(100, 100));
}

// Each case gives a part of the message that must appear, mostly the path to the faulty member.
TEST_F(ContentTest, AMistakeInATemplateIsRefusedWithItsPlaceAndLeavesNothingBehind) {
    const std::pair<std::string, const char*> cases[] = {
        {R"("type": "Chset")", "children[0].components[0]: unknown type \"Chset\""},
        {R"("type": "Texture")", "Texture is not a component"},
        {R"("type": "Chest", "opened": true)", "unknown key \"opened\" for Chest"},
        {R"("type": "Chest", "mood": "Mad")",
         "components[0].mood: expected one of \"Calm\", \"Wild\""},
        {R"("type": "Chest", "loot": [{"count": 1.5}])", "loot[0].count: expected an integer"},
        {R"("type": "Chest", "tint": [1])", "tint: expected Color as 4 numbers"},
        {R"("type": "Chest", "lid": {"ref": "Gone"})", "lid: there is no object at \"Gone\""},
        {R"("type": "Chest", "other": {"ref": ""})", "\"\" has no Chest"},
        {R"("type": "Chest", "icon": {"asset": "gone"})", "icon: there is no asset \"gone\""},
        {"\n\"type\" ", "line 2"},
        {"\"type\": " + std::string(100'000, '['), "nested too deeply"},
    };
    for (const auto& [component, message] : cases) {
        const std::string json = R"({"children": [{"components": [{)" + component + "}]}]}";
        EXPECT_THAT([&] { Build(json); }, testing::ThrowsMessage<Error>(HasSubstr(message)));
        // The objects made before the mistake was met must be gone too, or a refused template
        // would leave half a tree in the scene.
        EXPECT_TRUE(Scene::Objects().empty()) << message;
    }
}

TEST_F(ContentTest, APictureLoadsAsAskedAndGoesWithItsBundleOnlyIfThatIsWanted) {
    Picture picture(4, 2, {0, 0, 255, 255});
    picture.At(0, 0) = {255, 0, 0, 128};
    const std::string path =
        WriteBundle("a.ab", {{"panel.png", EncodePng(picture)},
                             {"panel.png.meta", ToBytes(R"({"border": [1, 0, 1, 0]})")}});
    // The bundle is opened afresh each time round, because the last round closed it.
    for (const bool withAssets : {false, true}) {
        const auto bundle = Bundle::Open(path);
        const auto sprite =
            std::static_pointer_cast<Sprite>(bundle->Load("panel", &TypeOf<Sprite>()));
        const std::shared_ptr<Texture> texture = sprite->texture;
        // The sprite and a direct load of the texture share one object, so the picture is not held
        // twice. A type that the asset cannot give yields null.
        EXPECT_EQ(bundle->Load("panel", &TypeOf<Texture>()), texture);
        EXPECT_EQ(bundle->Load("panel", &TypeOf<TextAsset>()), nullptr);
        EXPECT_EQ(texture->GetPicture().pixels, picture.pixels);
        // The border takes one pixel from the left and one from the right of a width of 4, so u
        // runs from 1/4 to 3/4. There is none above or below, so v runs from 0 to 1.
        EXPECT_EQ(sprite->InnerUv(), Vector4(0.25, 0, 0.75, 1));
        bundle->Close(withAssets);
        // The shared pointer still holds the texture here; closing with the assets ends its life
        // all the same, so IsAlive is the test and not a null pointer.
        EXPECT_EQ(IsAlive(texture), !withAssets);
    }
}

TEST_F(ContentTest, ADamagedBundleOrAssetIsLoggedAndGivesNothing) {
    const std::string text(1000, 'x');
    const Bytes zip = WriteZip({{"note.txt", ToBytes(text)}});
    // A ZIP keeps its directory at the end, so half of the file has none and the bundle does not
    // open at all.
    EXPECT_EQ(Bundle::Open(temp.Write("cut.ab", AsText(zip).substr(0, zip.size() / 2))), nullptr);

    Bytes flipped = zip;
    // The directory at the end stays whole, so the bundle opens and the damage shows only when the
    // entry is loaded.
    flipped[42] ^= 0x10;
    EXPECT_EQ(Bundle::Open(temp.Write("flipped.ab", AsText(flipped)))->Load("note"), nullptr);

    const auto bundle = Bundle::Open(WriteBundle(
        "bad.ab", {{"cut.png", ToBytes(SolidPng(64, 64, {}).substr(0, 60))},
                   {"loop.json",
                    ToBytes(R"({"components": [{"type": "Chest", "lid": {"asset": "loop"}}]})")}}));
    EXPECT_EQ(bundle->Load("cut"), nullptr);
    EXPECT_EQ(bundle->Load("loop"), nullptr);
    // ElementsAre wants exactly these errors in this order, so each failure above logs once, under
    // the bundle's name and, where one is concerned, the entry's.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("cut.ab"), HasSubstr("flipped.ab/note.txt"),
                                          HasSubstr("bad.ab/cut.png: the PNG's chunk IDAT claims"),
                                          HasSubstr("refers to itself")));
}

TEST(Json, AFailureGivesItsPlaceInTheTextAndQuotesLittleOfIt) {
    const std::string megabyte(1 << 20, 'a');
    // A tab counts as one column, so the x after "[1," with three tabs and two spaces is at column
    // 9. The quotation shortens that run of space to its first character. A long token keeps its
    // last 40 characters: 36 nines and "e999".
    const std::pair<std::string, std::string> cases[] = {
        {"{\n\n}}",
         "parse error at line 3, column 2: syntax error while parsing value - "
         "unexpected '}'; expected end of input"},
        {"[1,\t\t\t  x]",
         "parse error at line 1, column 9: syntax error while parsing value - "
         "invalid literal; last read: '1,<U+0009>x'"},
        {std::string(1 << 20, '\n') + "x", "parse error at line 1048577, column 1:"},
        {"[\"" + megabyte, "last read: '...aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'"},
        {"[" + std::string(1000, '9') + "e999]",
         "number overflow parsing '..." + std::string(36, '9') + "e999'"},
    };
    for (const auto& [text, message] : cases) {
        // Catches by hand because both the wording and the length of the message are checked.
        try {
            ParseJson(text);
            ADD_FAILURE() << message;
        } catch (const Error& failure) {
            EXPECT_THAT(failure.what(), HasSubstr(message));
            // Holds even for a token of a megabyte: the message must not grow with the text.
            EXPECT_LT(std::string_view(failure.what()).size(), 200u) << failure.what();
        }
    }
}

TEST(Json, AFailureAfterMegabytesOfSpaceCostsNoMoreThanSuccess) {
    constexpr std::size_t kSpace = 60'000'000;
    std::string text(kSpace, '\n');
    text += "[1]";
    // Taken once the text exists, so that only what the parser itself takes is counted.
    const std::int64_t before = PeakMemory();
    EXPECT_EQ(ParseJson(text), Json::array({1}));
    // Shortens the text in place, with no second buffer of 60 MB that would raise the peak.
    text.replace(kSpace, 3, "x");
    EXPECT_THROW(ParseJson(text), Error);
    // A failure that copied the text to find its line or to quote it would go far past these 4
    // MiB.
    EXPECT_LT(PeakMemory() - before, std::int64_t{4} << 20);
}

TEST_F(ContentTest, ADamagedSettingsFileIsSetAsideAndChangesAreSavedWithTheFrame) {
    // The number breaks off after its point, so the file is not valid JSON.
    const std::string path = temp.Write("data/settings.json", R"({"volume": 0.)");
    Lua(R"(
        local S = Engine.Settings
        assert(S.GetFloat("volume", 2) == 2 and S.GetString("name") == "")
        S.SetFloat("volume", 0.5)
        assert(S.GetFloat("volume") == 0.5 and S.GetString("volume", "other") == "other")
    )");
    // The frame is what writes the changed settings; until then the new value is only in memory.
    RunFrames();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("settings.json is damaged")));
    EXPECT_THAT(ReadTextFile(path), HasSubstr("\"volume\": 0.5"));
    // The damaged text survives beside the new file, byte for byte.
    EXPECT_EQ(ReadTextFile(path + ".damaged"), R"({"volume": 0.)");
}

// A run's end saves what changed; the next run in the same process reads its own data folder.
TEST_F(ContentTest, TheEndOfARunSavesTheSettingsAndTheNextRunReadsItsOwn) {
    Lua("Engine.Settings.SetString('name', 'first')");
    CloseVm();
    Frame::Shutdown();
    EXPECT_THAT(ReadTextFile(temp.Path("data/settings.json")), HasSubstr("\"first\""));

    temp.Write("other/settings.json", R"({"name": "second"})");
    // Set before the next run first asks for a setting. Had the first run's values outlived its
    // shutdown, the name would still be "first".
    App::dataFolder = temp.Path("other");
    Lua("assert(Engine.Settings.GetString('name') == 'second')");
}

}  // namespace
}  // namespace tarvo

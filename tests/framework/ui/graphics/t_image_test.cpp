/*
 * Sends sprite names to an image from scripts and C++, lets frames run while the sprites load, and
 * then looks at pixels, sizes, the script's count of loads and the number of open bundles. Each
 * test starts with an installed app that holds one wide and one tall sprite, and with the image
 * known to scripts as `image`.
 */
#include "framework/ui/graphics/t_image.h"

#include "engine/content/bundle.h"
#include "framework/assets/loader.h"
#include "framework/ui/graphics/atlas.h"
#include "tests/support/labels.h"
#include "tests/support/pixels.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

const TestLabel kTImageTestStartsThreads("TImageTest", kStartsThreads);

class TImageTest : public PixelTest {
protected:
    TImageTest() {
        // The tests ask for this sprite as 'wide', without its folder.
        app.Write("bundles/icons/wide.png", SolidPng(200, 50, kRed));
        app.Write("bundles/tall.png", SolidPng(10, 40, kGreen));
        app.Install();
        SetGlobal("image", image);
        Lua("loads = 0 image.onSpriteLoaded = function() loads = loads + 1 end");
    }

    Color32 SettledCentre() {
        // A load takes some frames to arrive, so the picture is taken only after ten of them.
        RunFrames(10);
        return Shot().At(50, 50);
    }
    Vector2 Size() const { return image.GetTransform().SizeDelta(); }

    TestApp app;
    TImage& image = Add<TImage>();
};

TEST_F(TImageTest, IsHiddenWhileLoadingAndRepeatsDeferredSizingAfterEveryLoad) {
    // The size is asked for before the sprite is there and applied when it comes: 200 x 50 fitted
    // into 100 x 100 is 100 x 25.
    Lua("image.spriteName = 'wide' image:SetRatioSize(100, 100)");
    EXPECT_FALSE(image.IsEnabled());
    EXPECT_THAT(SettledCentre(), Shows(kRed));
    EXPECT_EQ(Size(), Vector2(100, 25));

    // Naming the current sprite again loads nothing, so `loads` ends at 2. The earlier sizing
    // request also holds for the new sprite: 10 x 40 becomes 25 x 100.
    Lua("image.spriteName = 'wide' image.spriteName = 'tall'");
    EXPECT_THAT(SettledCentre(), Shows(kGreen));
    EXPECT_EQ(Size(), Vector2(25, 100));
    EXPECT_EQ(Eval("loads"), "2");
    // Only the bundle of the sprite on show is still open.
    EXPECT_EQ(Bundle::OpenCount(), 1);

    Destroy(image.GetSceneObject());
    RunFrames(10);
    EXPECT_EQ(Bundle::OpenCount(), 0);
}

TEST_F(TImageTest, ASpriteThatComesTooLateIsNotShownAndIsReleasedOnce) {
    // This image holds the same sprite, so a release too many would take it away here, and one too
    // few would leave a bundle open at the end.
    auto& other = Add<TImage>({0, 0, 10, 10});
    other.SetSpriteName("wide");
    Lua("image.spriteName = 'wide' image.spriteName = 'tall' image.spriteName = ''");
    EXPECT_THAT(SettledCentre(), Shows(kBlack));
    EXPECT_THAT(Shot().At(5, 5), Shows(kRed));
    EXPECT_EQ(Eval("loads"), "0");
    other.SetSpriteName(std::nullopt);
    RunFrames(10);
    EXPECT_EQ(Bundle::OpenCount(), 0);
}

TEST_F(TImageTest, AMissingSpriteIsLoggedAndNotAskedForAgain) {
    image.SetSpriteName("absent");
    EXPECT_THAT(SettledCentre(), Shows(kBlack));
    EXPECT_THAT(TakeErrors(), Contains("Could not find the sprite absent"));
    image.SetSpriteName("absent");
    EXPECT_THAT(SettledCentre(), Shows(kBlack));
}

TEST_F(TImageTest, TheAuthoredNameIsLocalisedAtTheStart) {
    // The hook answers 'logo' with a name and everything else with a number, which makes the later
    // assignment fail and leaves 'tall' in place.
    Lua("TImage.getValueFunc = function(name) return name == 'logo' and 'tall' or 7 end");
    image.isUseMultiLanguage = true;
    image.SetEditorSpriteName("logo");
    EXPECT_THAT(SettledCentre(), Shows(kGreen));
    EXPECT_THAT(LuaError("image.spriteName = 'other'"), HasSubstr("string"));
    EXPECT_EQ(image.SpriteName(), "tall");
}

TEST(SpriteListTest, TheFirstSpriteOfANameWins) {
    Atlas atlas;
    atlas.sprites = {std::make_shared<Sprite>(), nullptr, std::make_shared<Sprite>()};
    // The first and last entries share a name around an empty slot, and asking without a name
    // finds nothing.
    atlas.sprites[0]->name = atlas.sprites[2]->name = "step";
    EXPECT_EQ(atlas.GetSpriteByName("step"), atlas.sprites[0]);
    EXPECT_EQ(atlas.GetSpriteByName(std::nullopt), nullptr);
}

}  // namespace
}  // namespace tarvo

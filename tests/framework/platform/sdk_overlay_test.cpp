/*
 * Drives the platform overlay's splash picture and alert box, and checks what is drawn, how large
 * the box becomes and when the overlay switches itself off. Both tests reach it through Instance()
 * and set their screen size before they measure. An alert raised under the splash is still there
 * to be answered once the splash has gone.
 */
#include "engine/render/display.h"
#include "framework/platform/korvane_sdk_ui.h"
#include "tests/support/gestures.h"

namespace tarvo {
namespace {

using SdkOverlayTest = UiTest;

TEST_F(SdkOverlayTest, TheSplashCoversATallScreenUntilItIsHiddenAndThenHoldsNoMemory) {
    Resize(360, 800);
    KorvaneSDKUI& overlay = KorvaneSDKUI::Instance();
    EXPECT_EQ(overlay.notchAdjust->OffsetMax(), Vector2(0, -60));
    overlay.ShowSplash(true);
    EXPECT_THAT(Shot().At(0, 799), ::testing::Not(Shows(kBlack)));
    // This reference keeps the texture object readable after the overlay has let go of it, so the
    // checks below can look inside.
    const std::shared_ptr<Texture> splash = overlay.splash->GetTexture();
    ASSERT_TRUE(splash);
    const std::int64_t pictureBytes = std::int64_t{splash->Width()} * splash->Height() * 4;
    const std::int64_t deviceBytes = engine::Display::BytesHeld();

    overlay.ShowSplash(false);
    EXPECT_FALSE(overlay.GetSceneObject().IsActive());
    // Neither its pixels nor the device's copy of them stay for the rest of the game.
    EXPECT_TRUE(splash->IsDestroyed());
    EXPECT_TRUE(splash->GetPicture().pixels.empty());
    EXPECT_LE(engine::Display::BytesHeld(), deviceBytes - pictureBytes);

    overlay.ShowSplash(true);
    EXPECT_THAT(Shot().At(0, 799), ::testing::Not(Shows(kBlack)));
}

TEST_F(SdkOverlayTest, AnAlertGrowsWithItsTextAndItsAnswerMayRaiseTheNext) {
    Resize(375, 750);
    KorvaneSDKUI& overlay = KorvaneSDKUI::Instance();
    std::vector<int> answers;
    overlay.ShowSplash(true);
    // The first answer raises the second alert from inside its own callback, so the overlay must
    // not wipe the new alert when that callback returns.
    overlay.Alert("No connection", "The server does not answer.", "Retry", "Quit", [&](int first) {
        answers.push_back(first);
        std::string story;
        for (int i = 0; i < 99; ++i) story += "A very long story. ";
        overlay.Alert("Notice", story, "", "", [&](int second) { answers.push_back(second); });
    });
    Shot();
    EXPECT_EQ(overlay.root->SizeDelta(), Vector2(600, 400));
    overlay.ShowSplash(false);
    Click(CenterOf(*overlay.btn2));
    Shot();
    EXPECT_EQ(overlay.root->SizeDelta(), Vector2(600, 900));
    EXPECT_FALSE(overlay.btn2->GetSceneObject().IsActive());
    // An empty label hides the second button, while the first falls back to a default text.
    EXPECT_EQ(overlay.btn1->GetSceneObject().GetComponentInChildren<Text>()->GetText(), "确定");
    Click(CenterOf(*overlay.btn1));
    EXPECT_THAT(answers, ElementsAre(2, 1));
    EXPECT_FALSE(overlay.GetSceneObject().IsActive());
}

}  // namespace
}  // namespace tarvo

/*
 * Tests three device helpers: QR codes, video playback and the vibration motor. The codes are
 * checked by a real reader, zbar, as well as by single pixels. Videos are encoded on the spot and
 * judged by screenshots taken at set times, and the motor by a log of the calls made to it.
 */
#include <zbar.h>

#include "engine/base/files.h"
#include "engine/ports/haptics.h"
#include "framework/core/sington_mng.h"
#include "framework/platform/qr_code_tool.h"
#include "tests/support/pixels.h"
#include "tests/support/videos.h"

namespace tarvo {
namespace {

// What a reader makes of the picture, lying on white paper.
std::string Scan(const Picture& picture) {
    constexpr int kPaper = 16;
    constexpr int kZoom = 2;
    const int width = picture.width * kZoom + 2 * kPaper;
    const int height = picture.height * kZoom + 2 * kPaper;
    Bytes gray(width * height, 255);
    for (int y = 0; y < picture.height * kZoom; ++y) {
        for (int x = 0; x < picture.width * kZoom; ++x) {
            // Picture rows count from the bottom and the scanner's from the top, hence the flip. A
            // picture 23 high gives a sheet of 2 * 23 + 32 = 78 rows, and its row 0 lands on row
            // 61, with 16 white rows below.
            gray[(height - 1 - kPaper - y) * width + kPaper + x] =
                picture.At(x / kZoom, y / kZoom).g;
        }
    }
    zbar::ImageScanner scanner;
    // Switches every kind of code off first, so that only QR codes can be found.
    scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    scanner.set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::Image image(width, height, "Y800", gray.data(), gray.size());
    // Anything but exactly one code, be it none, several or an error, counts as unreadable.
    return scanner.scan(image) == 1 ? image.symbol_begin()->get_data() : "(unreadable)";
}

using QrCodeTest = EngineTest;

TEST_F(QrCodeTest, EveryKindOfCodeReadsBack) {
    const Texture poster(Picture(300, 260, kGreen));
    // The last is of the size whose default rendering would be wider than the crop.
    for (const std::string& text :
         {std::string("https://example.org/?a=1"), std::string("背包😀 é"), std::string(120, 'x')}) {
        EXPECT_EQ(Scan(QRCodeTool::CreateQRCode(text)->GetPicture()), text);
        EXPECT_EQ(Scan(QRCodeTool::CreateQRCode(text, 150, 100)->GetPicture()), text);
        EXPECT_EQ(Scan(QRCodeTool::CreateTex(text, poster, 40, 20, 200, 200)->GetPicture()), text);
    }
}

TEST_F(QrCodeTest, ACodeIsUprightGrowsIfItMustAndIsClippedWhenPasted) {
    const Picture small = QRCodeTool::CreateQRCode("a", 1, 1)->GetPicture();
    // The smallest QR code has 21 modules a side, and one white module around it makes 23. The
    // requested size of 1 is too small and is raised to that.
    ASSERT_EQ(small.width, 23);
    // The finder squares are in every corner but the bottom right one.
    for (int i = 1; i <= 7; ++i) {
        EXPECT_THAT((std::array{small.At(i, 1), small.At(i, 21), small.At(22 - i, 21)}),
                    testing::Each(kBlack));
        EXPECT_EQ(small.At(i, 0), kWhite);
    }

    const Texture poster(Picture(10, 10, kGreen));
    // The area covers columns -1 to 2 and rows 6 and up, of which 6 to 9 exist. So (2, 9) is the
    // code's white, while (3, 9) to its right and (2, 5) below it stay green.
    const Picture pasted = QRCodeTool::CreateTex("a", poster, -1, 6, 4, 50)->GetPicture();
    EXPECT_THAT((std::array{pasted.At(2, 9), pasted.At(3, 9), pasted.At(2, 5)}),
                ElementsAre(kWhite, kGreen, kGreen));

    Lua("QRCodeTool.SaveToPath(QRCodeTool.CreateQRCode('saved'), Engine.App.dataFolder .. "
        "'/qr.png')");
    EXPECT_EQ(Scan(DecodePicture(ReadFile(temp.Path("data/qr.png")))), "saved");
    // The default width also holds for an empty text.
    EXPECT_EQ(Eval("QRCodeTool.CreateQRCode('').width"), "200");
    // Even the largest QR code holds no more than 2953 bytes.
    EXPECT_THAT(LuaError("QRCodeTool.CreateQRCode(('x'):rep(2990), 9, 9)"), HasSubstr("too long"));
    EXPECT_THAT(LuaError("QRCodeTool.SaveToPath(Engine.Texture(1, 1), '/no/such/folder')"),
                HasSubstr("cannot write"));
}

struct VideoTest : PixelTest {
    // Three frames of a quarter of a second, each of a colour under a white top.
    static Bytes Clip() {
        std::vector<Picture> frames;
        for (const Color32 color : {kRed, kGreen, kBlue}) {
            Picture& frame = frames.emplace_back(40, 30, color);
            // Rows count from the bottom, so filling from row 20 of 30 whitens the top third; an
            // upside-down frame would show up in the test.
            std::fill(frame.pixels.begin() + 40 * 20, frame.pixels.end(), kWhite);
        }
        return EncodeVideo(frames, 4);
    }

    // Builds image, player and script interface on one object. The interface is the last
    // component, which is why back() is what the script gets as movie.
    void Play(const Bytes& file) {
        AddResources({{"intro.ogv", file}});
        SetGlobal("movie", *Build(R"({"components": [{"type": "RawImage"},
            {"type": "VideoPlayer", "clip": {"asset": "intro"}, "target": {"ref": ""}},
            {"type": "MediaPlayerScriptInterface", "ctrl": {"ref": ""}}]})",
                                  &canvas->GetTransform())
                                .Components()
                                .back());
        Lua("ends = 0 movie:Play(function() ends = ends + 1 end)");
    }
};

TEST_F(VideoTest, AVideoStartsOnceItIsReadyShowsItsFramesInTimeAndReportsItsEnd) {
    Play(Clip());
    for (const Color32 color : {kRed, kGreen, kBlue}) {
        EXPECT_EQ(Eval("ends"), "0");
        const Picture shot = Shot();
        // Video compression is lossy, so the colour is compared with some tolerance.
        EXPECT_THAT(shot.At(50, 20), Shows(color, 12));
        EXPECT_THAT(shot.At(50, 95), Shows(kWhite, 12));
        RunSeconds(0.25);
    }
    // Three frames of 0.25 seconds are over by now. The second Play passes no callback, so ends
    // must stay at 1 even after that run has ended too.
    Lua("assert(ends == 1) movie:Play()");
    EXPECT_THAT(Shot().At(50, 20), Shows(kRed, 12));
    RunSeconds(1);
    Lua("assert(ends == 1 and movie.ctrl.state == Engine.VideoState.Ended)");
}

TEST_F(VideoTest, ADamagedVideoIsAnErrorAndNotAnEnd) {
    Bytes cut = Clip();
    // The start of the file is intact, so playing begins and the damage shows only later. Data
    // that is no video at all already throws inside the Play helper.
    cut.resize(cut.size() - 10);
    Play(cut);
    RunSeconds(1);
    Lua("assert(ends == 0 and movie.ctrl.state == Engine.VideoState.Failed)");
    EXPECT_THAT(TakeErrors(), ElementsAre("cannot play intro: the video is damaged or cut short"));
    EXPECT_THAT([&] { Play(ToBytes("no video")); },
                testing::ThrowsMessage<Error>(HasSubstr("not an Ogg Theora video")));
}

struct RecordedHaptics final : Haptics {
    void Initialize() override { calls += "on "; }
    void Release() override { calls += "off "; }
    void Play(HapticPattern pattern) override {
        // Logs the pattern's number, so the light, medium and heavy impacts appear as 4, 5 and 6.
        calls += std::to_string(static_cast<int>(pattern)) + " ";
    }
    void Vibrate() override { calls += "buzz "; }
    std::string calls;
};

using HapticsTest = EngineTest;

TEST_F(HapticsTest, TheMotorIsTakenOnFirstUseAndReleasedByARestart) {
    const RecordedHaptics& haptics = Haptics::Install<RecordedHaptics>();
    Lua("local v = VibrationController.instance v.vibrate = true v:LightImpact() v:MediumImpact() "
        "v:HeavyImpact()");
    SingtonMng::Destroy();
    RunFrames();
    // The restart gives a new controller with vibrate off again, yet Vibrate still buzzes. The log
    // shows one "on" for the three impacts, an "off" from the restart and a second "on" for this
    // call.
    Lua("assert(not VibrationController.instance.vibrate) VibrationController.instance:Vibrate()");
    EXPECT_EQ(haptics.calls, "on 4 5 6 off on buzz ");
}

}  // namespace
}  // namespace tarvo

#include "framework/ui/text/t_text.h"

#include "engine/ui/text/arabic_shaper.h"
#include "framework/ui/text/typewriter_effect.h"
#include "tests/support/pixels.h"

namespace tarvo {
namespace {

class TextPassesTest : public PixelTest {
protected:
    TextPassesTest() {
        SetGlobal("label", label);
        Lua("label.fontSize = 20");
    }

    // Six vertices to a quad, after a frame.
    static VertexList StreamOf(const TText& text) {
        RunFrames();
        VertexList stream;
        text.DrawnMesh().ReadStream(stream);
        return stream;
    }
    std::vector<Rect> Boxes(const TText& text) const {
        const VertexList stream = StreamOf(text);
        std::vector<Rect> boxes;
        for (std::size_t i = 0; i < stream.size(); i += 6)
            boxes.push_back(TEffectUtils::GetRect(std::span(stream).subspan(i, 6)));
        return boxes;
    }
    void AddTypewriter() {
        SetGlobal("writer", label.GetSceneObject().AddComponent<TypewriterEffect>());
        Lua("ends = 0 writer.onFinish = function() ends = ends + 1 end writer.charsPerSecond = 16");
    }

    TText& label = Add<TText>();
};

TEST_F(TextPassesTest, ACutTextEndsInDotsInsideItsRectangleAndItsUnderlineCoversThem) {
    for (const char* cut :
         {"label.isTailCut = true label.horizontalOverflow = 1",
          "label.isTailCut = false label.isWrapTailCut = true label.horizontalOverflow = 0"}) {
        Lua(cut);
        Lua("label.isUnderLine = true label.text = 'ab'");
        EXPECT_EQ(Boxes(label).size(), 3u) << cut;

        Lua("label.text = ('W'):rep(100) label.isUnderLine = false");
        const std::vector<Rect> boxes = Boxes(label);
        ASSERT_GT(boxes.size(), 4u);
        for (const Rect& dot : std::span(boxes).last(3)) EXPECT_LT(dot.height, 6) << cut;
        EXPECT_GT(boxes.end()[-4].height, 10) << cut;
        EXPECT_LE(boxes.back().XMax(), 50) << cut;

        Lua("label.isUnderLine = true");
        EXPECT_EQ(Boxes(label).back().XMax(), boxes.back().XMax()) << cut;
    }
}

TEST_F(TextPassesTest, DotsAfterABlankStayInsideTheRectangle) {
    Lua("label.isTailCut = true label.horizontalOverflow = 1 label.text = 'WWWW   WWWW'");
    EXPECT_LE(Boxes(label).back().XMax(), 50);
}

TEST_F(TextPassesTest, ArabicIsShapedAndMirroredOnceInEitherMode) {
    const std::string text = "مرحبا 12";
    auto& arabic = Add<ArabicText>();
    arabic.SetFormat(&TextSettings::fontSize, 20);
    arabic.SetText(text);
    const std::vector<Rect> alone = Boxes(arabic);
    EXPECT_GT(alone.at(0).x, alone.at(4).x);

    Lua("TText.isArabic = true");
    for (TText* each : {static_cast<TText*>(&arabic), &label}) {
        each->SetText("");
        each->SetText(text);
        EXPECT_EQ(each->GetText(), ShapeArabic(text));
        EXPECT_EQ(Boxes(*each), alone);
    }
}

TEST_F(TextPassesTest, TheLocalisationHookIsAskedAtTheStartAndMustGiveText) {
    Lua("TText.getValueFunc = function(key) return key == 'hi' and 'Hello' or {} end "
        "label.isUseMultiLanguage = true label.languageKey = 'hi'");
    RunFrames();
    LuaError("label.languageKey = 'other' label:SetLocalLanguage()");
    EXPECT_EQ(label.GetText(), "Hello");
}

TEST_F(TextPassesTest, TheTypewriterKeepsTagsClosedAndRunsWhileTheGameIsPaused) {
    AddTypewriter();
    Lua("Engine.Time.timeScale = 0 writer:SetFullText('<b>Hi</b> a<i>b</i> < c') writer:Restart()");
    EXPECT_EQ(label.GetText(), "<b>H</b><color=#00000000>i ab < c</color>");
    Lua("writer.wholeWorld = false");
    RunFrames(4);
    EXPECT_EQ(label.GetText(), "<b>Hi</b>");
    RunFrames(64);
    EXPECT_EQ(label.GetText(), "<b>Hi</b> a<i>b</i> < c");
    EXPECT_EQ(Eval("ends"), "1");

    Lua("writer:SetFullTextWithTime('at once', 0) writer:Restart()");
    EXPECT_EQ(label.GetText(), "at once");
}

TEST_F(TextPassesTest, DecorationDoesNotShowWhatTheTypewriterStillHides) {
    AddTypewriter();
    Lua("label.colorType = 1 label.isOutLine = true writer:SetFullText('ab') writer:Restart()");
    EXPECT_EQ(std::ranges::count_if(Boxes(label), [](Rect box) { return box.width > 0; }), 9);
}

}  // namespace
}  // namespace tarvo

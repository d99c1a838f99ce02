#include "framework/ui/text/t_text.h"

#include "engine/ui/text/arabic_shaper.h"
#include "framework/ui/text/text_styles.h"
#include "framework/ui/text/typewriter_effect.h"
#include "tests/support/pixels.h"

namespace tarvo {
namespace {

class TTextTest : public PixelTest {
protected:
    TTextTest() {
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

TEST_F(TTextTest, ACutTextEndsInDotsInsideItsRectangleAndItsUnderlineCoversThem) {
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

TEST_F(TTextTest, DotsAfterABlankStayInsideTheRectangle) {
    Lua("label.isTailCut = true label.horizontalOverflow = 1 label.text = 'WWWW   WWWW'");
    EXPECT_LE(Boxes(label).back().XMax(), 50);
}

TEST_F(TTextTest, ColumnsGoOnToTheLeftAtTheHeightOfTheFirstGlyph) {
    Lua("label.verticalOverflow = 1 label.isRevert = true label.xGap = 40 "
        "label.text = ('H\\n'):rep(6)");
    const std::vector<Rect> boxes = Boxes(label);
    EXPECT_EQ(boxes.at(8).x, boxes[0].x);
    EXPECT_EQ(boxes.at(10).Min(), boxes[0].Min() - Vector2(40, 0));
}

TEST_F(TTextTest, ArabicIsShapedAndMirroredOnceInEitherMode) {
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

TEST_F(TTextTest, ACountEndsOnItsNumberUnlessATextIsSet) {
    Lua("label:TweenIntWithFormat('{0:N0} gold', 0, 16777217, 1)");
    EXPECT_EQ(label.GetText(), "0 gold");
    RunSeconds(1.1);
    EXPECT_EQ(label.GetText(), "16,777,217 gold");

    Lua("label:TweenInt(0, 100, 1)");
    RunSeconds(0.5);
    EXPECT_NEAR(std::stoi(label.GetText()), 50, 2);
    Lua("label.text = 'stop'");
    RunSeconds(1);
    EXPECT_EQ(label.GetText(), "stop");
    EXPECT_THAT(LuaError("label:TweenIntWithFormat('{1', 0, 1, 1)"), HasSubstr("format"));
}

TEST_F(TTextTest, TheLocalisationHookIsAskedAtTheStartAndMustGiveText) {
    Lua("TText.getValueFunc = function(key) return key == 'hi' and 'Hello' or {} end "
        "label.isUseMultiLanguage = true label.languageKey = 'hi'");
    RunFrames();
    LuaError("label.languageKey = 'other' label:SetLocalLanguage()");
    EXPECT_EQ(label.GetText(), "Hello");
}

TEST_F(TTextTest, PresetsCountFromOneAndKeepStyleAndColourApart) {
    auto& style = Add<TTextStyle>();
    style.SetFormat(&TextSettings::fontSize, 33);
    style.SetColor(ToColor(kBlue));
    auto& red = Add<TTextStyleColor>();
    red.color = ToColor(kRed);
    auto& manager = Add<TTextStyleManager>();
    manager.styles = {&style, &style};
    manager.colors = {&red, &red};

    Lua("TTextStyleManager.SetStyle(0, label) TTextStyleManager.SetColor(2, label)");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Color Style 2")));
    EXPECT_EQ(label.fontStyleID, -1);
    Lua("TTextStyleManager.SetColor(1, label) TTextStyleManager.SetStyle(1, label)");
    EXPECT_EQ(label.GetColor(), red.color);
    EXPECT_EQ(Eval("label.fontSize .. ' ' .. label.fontStyleID .. ' ' .. label.colorStyleID"),
              "33 1 -1");
}

TEST_F(TTextTest, TheTypewriterKeepsTagsClosedAndRunsWhileTheGameIsPaused) {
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

TEST_F(TTextTest, DecorationDoesNotShowWhatTheTypewriterStillHides) {
    AddTypewriter();
    Lua("label.colorType = 1 label.isOutLine = true writer:SetFullText('ab') writer:Restart()");
    EXPECT_EQ(std::ranges::count_if(Boxes(label), [](Rect box) { return box.width > 0; }), 9);
}

}  // namespace
}  // namespace tarvo

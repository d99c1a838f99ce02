/*
 * Drives text layout and drawing from a script and checks what comes out. A fixture owns one label
 * and hands it to Lua under the name label; a test sets its fields there, runs frames and reads
 * the drawn mesh back as vertices. Six vertices make a quad, so layout is checked as a list of
 * quad rectangles in drawing order. Pixels, rebuild counts and the label's stored text serve where
 * rectangles would not show the rule.
 */
#include "framework/ui/text/t_text.h"

#include <fmt/core.h>

#include "engine/base/scope_exit.h"
#include "engine/ui/rebuild.h"
#include "engine/ui/text/arabic_shaper.h"
#include "framework/ui/text/bitmap_text.h"
#include "framework/ui/text/typewriter_effect.h"
#include "tests/support/drawn_mesh.h"
#include "tests/support/pixels.h"

namespace tarvo {
namespace {

class TextPassesTest : public PixelTest {
protected:
    // The label is a member with its own initialiser, so it exists before this body hands it to
    // Lua.
    TextPassesTest() {
        SetGlobal("label", label);
        Lua("label.fontSize = 20");
    }

    // Six vertices to a quad, after a frame.
    static VertexList StreamOf(const TText& text) {
        // The script has only changed fields so far; the frames bring the mesh up to date before
        // it is read.
        RunFrames();
        VertexList stream;
        DrawnMeshOf(text).ReadStream(stream);
        return stream;
    }
    std::vector<Rect> Boxes(const TText& text) const {
        const VertexList stream = StreamOf(text);
        std::vector<Rect> boxes;
        // Steps one quad at a time and relies on a vertex count that is a multiple of six: 18
        // vertices give boxes from 0, 6 and 12.
        for (std::size_t i = 0; i < stream.size(); i += 6)
            boxes.push_back(TEffectUtils::GetRect(std::span(stream).subspan(i, 6)));
        return boxes;
    }
    // Puts the effect on the label's own object and counts finished runs in the Lua global ends,
    // which a test reads back with Eval.
    void AddTypewriter() {
        SetGlobal("writer", label.GetSceneObject().AddComponent<TypewriterEffect>());
        Lua("ends = 0 writer.onFinish = function() ends = ends + 1 end writer.charsPerSecond = 16");
    }

    TText& label = Add<TText>();
};

TEST_F(TextPassesTest, ACutTextEndsInDotsInsideItsRectangleAndItsUnderlineCoversThem) {
    // Both ways to cut, on one line and after wrapping, must keep the same promises. The second
    // script switches the first way off, since the label is shared by both turns.
    for (const char* cut :
         {"label.isTailCut = true label.horizontalOverflow = 1",
          "label.isTailCut = false label.isWrapTailCut = true label.horizontalOverflow = 0"}) {
        Lua(cut);
        Lua("label.isUnderLine = true label.text = 'ab'");
        // Two letters and one underline bar: a text that fits gets no dots.
        EXPECT_EQ(Boxes(label).size(), 3u) << cut;

        // The underline goes off so that the last three quads are the dots and the fourth from the
        // end is the last letter kept.
        Lua("label.text = ('W'):rep(100) label.isUnderLine = false");
        const std::vector<Rect> boxes = Boxes(label);
        ASSERT_GT(boxes.size(), 4u);
        for (const Rect& dot : std::span(boxes).last(3)) EXPECT_LT(dot.height, 6) << cut;
        EXPECT_GT(boxes.end()[-4].height, 10) << cut;
        EXPECT_LE(boxes.back().XMax(), 50) << cut;

        Lua("label.isUnderLine = true");
        // With the underline on, the bar is the last quad, and its right edge must meet that of
        // the last dot measured before.
        EXPECT_EQ(Boxes(label).back().XMax(), boxes.back().XMax()) << cut;
    }
}

TEST_F(TextPassesTest, DotsAfterABlankStayInsideTheRectangle) {
    Lua("label.isTailCut = true label.horizontalOverflow = 1 label.text = 'WWWW   WWWW'");
    EXPECT_LE(Boxes(label).back().XMax(), 50);
}

TEST_F(TextPassesTest, BestFitTakesTheLargestSizeThatShowsEveryUnitAndOverflowShowsThemAll) {
    // The rectangle is exactly one line high at size 33. The assertion that size 34 is taller
    // makes 33 the one right answer in the first case.
    const float height33 = Font::Default()->Metrics(33).height;
    ASSERT_LT(height33, Font::Default()->Metrics(34).height);
    // In a height of 5 not even the minimum of 20 fits, so the size stays 20 and no line shows.
    // With vertical overflow the height no longer limits, and the size goes up to the maximum of
    // 80.
    const struct {
        float height;
        const char* overflow;
        int maximum;
        int size;
        int lines;
    } cases[] = {
        {height33, "label.verticalOverflow = 0", 40, 33, 1},
        {5, "label.verticalOverflow = 0", 40, 20, 0},
        {5, "label.verticalOverflow = 1", 80, 80, 1},
        {height33, "label.verticalOverflow = 1 label.horizontalOverflow = 0", 80, 80, 4},
    };
    for (const auto& [height, overflow, maximum, size, lines] : cases) {
        auto& fitted = Add<TText>({0, 0, 60, height});
        SetGlobal("label", fitted);
        // The case's own script comes after horizontalOverflow = 1, so the last case can set it
        // back to 0 and wrap into four lines.
        Lua(
            fmt::format("label.bestFit = true label.bestFitMinSize = 20 label.bestFitMaxSize = {} "
                        "label.horizontalOverflow = 1 {} label.text = 'Fit me'",
                        maximum, overflow));
        RunFrames();
        SCOPED_TRACE(overflow);
        EXPECT_EQ(fitted.Generator().FontSizeUsed(), size) << height;
        EXPECT_EQ(fitted.VisibleLines(), lines) << height;
    }
}

TEST_F(TextPassesTest, EachLineGetsOneBarUnderTheQuadsOfThatLine) {
    Lua("label.isUnderLine = true label.text = 'HHHHH\\nHHH\\n'");
    const VertexList stream = StreamOf(label);
    // Five letters and a break, three and a break, and an empty last line without a bar.
    ASSERT_EQ(stream.size(), 12u * 6);
    // Half-open ranges of quads. A line break has a quad too, so the first line is quads 0 to 5
    // and the second 6 to 9.
    const std::pair<int, int> lines[] = {{0, 6}, {6, 10}};
    for (int line = 0; line < 2; ++line) {
        const auto [first, end] = lines[line];
        const Rect glyphs =
            TEffectUtils::GetRect(std::span(stream).subspan(first * 6, (end - first) * 6));
        // The bars follow the ten glyph quads: the second line's bar is quad 11, which starts at
        // vertex 66.
        const Rect bar = TEffectUtils::GetRect(std::span(stream).subspan((10 + line) * 6, 6));
        EXPECT_EQ(bar.x, glyphs.x) << line;
        EXPECT_EQ(bar.XMax(), glyphs.XMax()) << line;
        EXPECT_EQ(bar.YMax(), glyphs.y) << line;
        EXPECT_GT(bar.height, 0) << line;
    }
}

TEST_F(TextPassesTest, TheMultiLineCutPutsItsDotsWhereTheGlyphThatTheyReplaceBegan) {
    for (const char* letter : {"H", "g"}) {
        // Switches the cut off again for the second letter, as the label still has it on from the
        // first.
        Lua(fmt::format("label.isWrapTailCut = false label.text = ('{}'):rep(100)", letter));
        const VertexList whole = StreamOf(label);
        Lua("label.isWrapTailCut = true");
        const VertexList cut = StreamOf(label);
        ASSERT_GE(cut.size(), 3u * 6) << letter;
        // Index of the first dot's first vertex. The letters before the cut are the same in both
        // streams, so this index in the whole text belongs to the letter that the dot replaced.
        // With 12 letters kept it is 72.
        const std::size_t dots = cut.size() - 3 * 6;
        ASSERT_LT(dots, whole.size()) << letter;
        // The bottom left corners: below the baseline for a letter that reaches below it.
        EXPECT_NEAR(cut[dots + 4].position.x, whole[dots + 4].position.x, 1e-3) << letter;
        EXPECT_NEAR(cut[dots + 4].position.y, whole[dots + 4].position.y, 1e-3) << letter;
        EXPECT_LE(TEffectUtils::GetRect(cut).XMax(), 100) << letter;
    }
}

TEST_F(TextPassesTest, ABitmapTextDrawsFromItsAtlasAndTheSameFontDoesNotRebuild) {
    // Glyphs are 20 wide and advance by 20, and the text is drawn at the font's own size. So a
    // covers 0 to 20, b covers 20 to 40, and the sample at 50 falls on the background.
    const auto glyph = [](char id, Rect uv) {
        BitmapGlyph entry;
        entry.id = id;
        entry.advance = 20;
        entry.box = {0, 0, 20, 20};
        entry.uv = uv;
        return entry;
    };
    const auto font = std::make_shared<Font>();
    font->size = 20;
    font->ascent = font->lineHeight = 20;
    font->glyphs = {glyph('a', {0, 0, 0.5f, 1}), glyph('b', {0.5f, 0, 0.5f, 1})};
    font->OnLoaded();
    auto& bitmapFont = Place({}).AddComponent<BitmapTextFont>();
    bitmapFont.font = font;
    bitmapFont.fontAtlas = Sprite::Of(TextureOf(2, {kRed, kGreen}));

    auto& text = Add<BitmapText>();
    text.SetFormat(&TextSettings::fontSize, 20);
    text.SetText("ab");
    text.SetBitmapFont(&bitmapFont);
    const Picture shot = Shot();
    EXPECT_THAT(shot.At(10, 90), Shows(kRed));
    EXPECT_THAT(shot.At(30, 90), Shows(kGreen));
    EXPECT_THAT(shot.At(50, 90), Shows(kBlack));

    // Counted after the shot, when the text is already drawn, so that a rise can come only from
    // the calls below.
    const auto meshes = UiRebuild::MeshCount();
    text.SetBitmapFont(&bitmapFont);
    RunFrames();
    EXPECT_EQ(UiRebuild::MeshCount(), meshes);
    text.SetBitmapFont(nullptr);
    RunFrames();
    EXPECT_GT(UiRebuild::MeshCount(), meshes);
    EXPECT_EQ(text.MainTexture(), nullptr);
}

TEST_F(TextPassesTest, OnlyRestartLooksForTheLabelBeforeItBegins) {
    SetGlobal("bare", Add<TypewriterEffect>());
    // The failed start must leave the effect inactive, not half begun.
    EXPECT_THAT(LuaError("bare:SetFullText('ab') bare:ResetToBeginning()"),
                HasSubstr("has no TText"));
    EXPECT_EQ(Eval("bare.isActive"), "false");
    Lua("bare:Restart()");
    EXPECT_EQ(Eval("bare.isActive"), "false");
    // With an empty text there is nothing to write, and the effect begins even without a label.
    Lua("bare:SetFullText('') bare:ResetToBeginning()");
    EXPECT_EQ(Eval("bare.isActive"), "true");
}

TEST_F(TextPassesTest, ArabicIsShapedAndMirroredOnceInEitherMode) {
    const std::string text = "مرحبا 12";
    auto& arabic = Add<ArabicText>();
    // The same size as the fixture gives its label, so that the boxes of both can be compared
    // below.
    arabic.SetFormat(&TextSettings::fontSize, 20);
    arabic.SetText(text);
    const std::vector<Rect> alone = Boxes(arabic);
    // The first quad lies to the right of the fifth: the word runs from right to left.
    EXPECT_GT(alone.at(0).x, alone.at(4).x);

    Lua("TText.isArabic = true");
    // The switch is the process's: the tests that share it after this one read left to right.
    const ScopeExit restored([] { TText::isArabic = false; });
    for (TText* each : {static_cast<TText*>(&arabic), &label}) {
        // Emptied first, so that setting the text is a change even for the component that was
        // given it above.
        each->SetText("");
        each->SetText(text);
        EXPECT_EQ(each->GetText(), ShapeArabic(text));
        EXPECT_EQ(Boxes(*each), alone);
    }
}

TEST_F(TextPassesTest, TheLocalisationHookIsAskedAtTheStartAndMustGiveText) {
    // For any key but hi the hook returns a table, which is no text.
    Lua("TText.getValueFunc = function(key) return key == 'hi' and 'Hello' or {} end "
        "label.isUseMultiLanguage = true label.languageKey = 'hi'");
    RunFrames();
    // The error itself is not checked here; what counts is that the label keeps its last good
    // text.
    LuaError("label.languageKey = 'other' label:SetLocalLanguage()");
    EXPECT_EQ(label.GetText(), "Hello");
}

TEST_F(TextPassesTest, TheTypewriterKeepsTagsClosedAndRunsWhileTheGameIsPaused) {
    AddTypewriter();
    Lua("Engine.Time.timeScale = 0 writer:SetFullText('<b>Hi</b> a<i>b</i> < c') writer:Restart()");
    // The first letter shows at once. Its open tag is closed behind it, and the rest follows in a
    // transparent colour without its tags, while the lone < stays as a character.
    EXPECT_EQ(label.GetText(), "<b>H</b><color=#00000000>i ab < c</color>");
    // From here on the hidden rest is left out of the label instead of being made transparent.
    Lua("writer.wholeWorld = false");
    RunFrames(4);
    EXPECT_EQ(label.GetText(), "<b>Hi</b>");
    RunFrames(64);
    EXPECT_EQ(label.GetText(), "<b>Hi</b> a<i>b</i> < c");
    EXPECT_EQ(Eval("ends"), "1");

    // A duration of zero shows the whole text within Restart, before any frame runs.
    Lua("writer:SetFullTextWithTime('at once', 0) writer:Restart()");
    EXPECT_EQ(label.GetText(), "at once");
}

TEST_F(TextPassesTest, DecorationDoesNotShowWhatTheTypewriterStillHides) {
    AddTypewriter();
    Lua("label.colorType = 1 label.isOutLine = true writer:SetFullText('ab') writer:Restart()");
    // One letter is shown and one still hidden. Quads without width draw nothing and are not
    // counted.
    EXPECT_EQ(std::ranges::count_if(Boxes(label), [](Rect box) { return box.width > 0; }), 9);
}

}  // namespace
}  // namespace tarvo

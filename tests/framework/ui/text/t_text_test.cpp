/*
 * Builds labels from JSON on the test canvas and checks what they draw, what their text becomes
 * and how they answer to scripts and clicks. Label waits for frames to pass before it returns, so
 * a test can read the drawn mesh at once through StreamOf, BoundsOf and QuadsOf; after a change of
 * text a test has to run frames itself. Mesh positions are relative to the middle of the label,
 * while clicks and pixels use the screen, where that middle is at 200, 200.
 */
#include "framework/ui/text/t_text.h"

#include <fmt/core.h>

#include "framework/ui/graphics/t_effect_utils.h"
#include "framework/ui/text/emoji_decoder.h"
#include "framework/ui/text/rich_text.h"
#include "framework/ui/text/typewriter_effect.h"
#include "framework/ui/text/url_text.h"
#include "tests/support/drawn_mesh.h"
#include "tests/support/gestures.h"
#include "tests/support/labels.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

const TestLabel kKitTextTestStartsThreads("KitTextTest", kStartsThreads);

class KitTextTest : public UiTest {
protected:
    // 200 x 100 in the middle of the screen, known to scripts as `label`.
    template <class T = TText>
    T& Label(std::string_view keys, std::string_view type = "TText", std::string_view more = "") {
        // Doubled braces are literal ones for fmt. `keys` follows a comma and so must not be
        // empty, while `more` comes after the closed component and must bring its own comma to add
        // another.
        constexpr auto kTemplate = R"({{"name": "Label", "rect": {{"sizeDelta": [200, 100]}},
            "components": [{{"type": "{}", "fontSize": 20, "color": [1, 1, 1, 1], {}}}{}]}})";
        SceneObject& object =
            Build(fmt::format(kTemplate, type, keys, more), &canvas->GetTransform());
        // Each call points the global at the newest label, so a script always reaches the one
        // built last.
        SetGlobal("label", *object.GetComponent<T>());
        RunFrames();
        return *object.GetComponent<T>();
    }

    static VertexList StreamOf(const Graphic& graphic) {
        VertexList stream;
        DrawnMeshOf(graphic).ReadStream(stream);
        return stream;
    }
    static Rect BoundsOf(const Graphic& graphic) {
        return TEffectUtils::GetRect(StreamOf(graphic));
    }
    static int QuadsOf(const Graphic& graphic) { return std::ssize(StreamOf(graphic)) / 6; }

    // A font whose glyphs are squares of 10 units that advance by 10, but "1" by 5.
    static void AddSquareFont() {
        std::string glyphs;
        // Besides letters and digits, this has the characters of the colour tags, so that a tag
        // that stays as text can be drawn in this font as well.
        for (const char c : std::string_view("?abc012<>/=#olred")) {
            glyphs += fmt::format(R"({}{{"id": {}, "uv": [0, 0, 1, 1], "vert": [0, -10, 10, 10],
                "advance": {}}})",
                                  glyphs.empty() ? "" : ",", int{c}, c == '1' ? 5 : 10);
        }
        // The point size equals the labels' font size of 20, so glyph units are canvas units.
        const std::string font =
            fmt::format(R"({{"type": "SDFFont", "texture": {{"asset": "field"}},
            "pointSize": 20, "lineHeight": 10, "charInfos": [{}]}})",
                        glyphs);
        // The font names its texture as the asset "field", so both are added together.
        AddResources(
            {{"squares.json", ToBytes(font)}, {"field.png", ToBytes(SolidPng(4, 4, kWhite))}});
    }
};

TEST_F(KitTextTest, EachDecorationAddsItsLayers) {
    // "ab\ncd" has 5 quads, as the line break has one too. A shadow doubles them to 10, and each
    // kind of line adds one quad for each row of text: 5 + 2 = 7, or 5 + 4 = 9 with both.
    const std::pair<const char*, int> cases[] = {
        {R"("isShadow": false)", 5},
        {R"("isShadow": true)", 10},
        {R"("isUnderLine": true)", 7},
        {R"("isUnderLine": true, "isStrickLine": true)", 9}};
    for (const auto& [keys, quads] : cases) {
        EXPECT_EQ(QuadsOf(Label(fmt::format(R"("text": "ab\ncd", {})", keys))), quads) << keys;
    }
    const Rect bare = BoundsOf(Label(R"("text": "ab")"));
    const Rect outlined =
        BoundsOf(Label(R"("text": "ab", "isOutLine": true, "outLineDistance": [2.7, 9])"));
    // Only the first distance sets the width, and 2.7 counts as 2 whole units, at the top and at
    // the bottom.
    EXPECT_NEAR(outlined.height - bare.height, 4, 0.01);
}

TEST_F(KitTextTest, TailCutsEndInsideTheRectangleAndLeaveWhatFitsAlone) {
    for (const char* keys :
         {R"("isTailCut": true, "horizontalOverflow": "Overflow")", R"("isWrapTailCut": true)"}) {
        TText& label = Label(fmt::format(R"("text": "Fits", {})", keys));
        // A text that fits must give the very same vertices as a label without any cut.
        EXPECT_EQ(StreamOf(label), StreamOf(Label(R"("text": "Fits")")));

        label.SetText(std::string(200, 'H'));
        RunFrames();
        const VertexList stream = StreamOf(label);
        // The label is 200 wide around its middle, so its right edge is at 100. The lower bound
        // catches a cut that comes far too early.
        EXPECT_LE(BoundsOf(label).XMax(), 100.5f);
        EXPECT_GT(BoundsOf(label).XMax(), 70);
        // The last six vertices are the last quad drawn.
        const Rect last = TEffectUtils::GetRect(VertexList(stream.end() - 6, stream.end()));
        EXPECT_LT(last.height, 6) << "the last glyph is a dot: " << keys;
    }
}

TEST_F(KitTextTest, WhatIsBelowTheRectangleGoesOnInAColumnToTheLeft) {
    // Six lines at size 20 are too high for 100 units. The line that no longer fits starts again
    // at the top, so some vertex lies exactly one xGap of 40 to the left of the first.
    const VertexList stream = StreamOf(Label(R"("text": "H\nH\nH\nH\nH\nH", "isRevert": true,
        "xGap": 40, "verticalOverflow": "Overflow")"));
    const Vector3 first = stream[0].position;
    EXPECT_THAT(stream, Contains(testing::Field(&Vertex::position, first - Vector3(40, 0, 0))));
}

TEST_F(KitTextTest, ArabicIsShapedAndStartsAtTheRight) {
    const TText& label = Label(R"("test": "سلام")", "ArabicText");
    // Shaping replaces the letters by their joined forms, and GetText returns the shaped text.
    EXPECT_NE(label.GetText(), "سلام");
    EXPECT_GT(BoundsOf(label).x, 0);
    const VertexList stream = StreamOf(label);
    // Vertices 0 and 6 begin the first two quads, so the first glyph has to stand to the right of
    // the second.
    EXPECT_GT(stream[0].position.x, stream[6].position.x);
}

TEST_F(KitTextTest, ACountUpEndsOnItsNumberUnlessTheTextIsSet) {
    const TText& label = Label(R"("text": "")");
    // 16777217 is 2^24 + 1, which a float cannot hold; a count that ended on a float would show
    // 16777216.
    Lua("label:TweenIntWithFormat('{0} gold', 0, 16777217, 1)");
    EXPECT_EQ(label.GetText(), "0 gold");
    RunSeconds(1.1);
    EXPECT_EQ(label.GetText(), "16777217 gold");

    Lua("label:TweenInt(0, 100, 1)");
    RunSeconds(0.5);
    EXPECT_EQ(label.GetText(), "50");
    // Unless setting the text ended the count, the next second would write numbers over it.
    Lua("label.text = 'stop'");
    RunSeconds(1);
    EXPECT_EQ(label.GetText(), "stop");

    Lua("label:TweenInt(0, 100, 1)");
    RunSeconds(0.5);
    // The brace is never closed, so the call raises an error, which pcall catches. The running
    // count was at 50 and must stay there.
    Lua("assert(not pcall(label.TweenIntWithFormat, label, '{0', 0, 1, 1))");
    RunSeconds(1);
    EXPECT_EQ(label.GetText(), "50") << "a format that fails has stopped the count first";
}

TEST_F(KitTextTest, TheLocalisationHookIsAskedForKeysOnly) {
    // Upper case shows whether the hook was asked: the key comes back changed, the label's own
    // text does not.
    Lua("TText.getValueFunc = function(key) return key:upper() end");
    EXPECT_EQ(Label(R"("isUseMultiLanguage": true, "languageKey": "hi")").GetText(), "HI");
    EXPECT_EQ(Label(R"("isUseMultiLanguage": true, "text": "own")").GetText(), "own");
}

// A "<" that opens no tag still counts as one, so the colour pair around it is never closed.
TEST_F(KitTextTest, EveryLessThanSignCountsInTheNestingOfColourTags) {
    AddSquareFont();
    TText& label = Label(R"("sdfFont": {"asset": "squares"}, "text": "")");
    // In the first text the pair stays open and all 22 characters are drawn in white: 11 + 3 + 8.
    // In the second the pair is closed before the stray sign, so its tags vanish and three quads
    // remain.
    const std::pair<const char*, std::vector<Color32>> cases[] = {
        {"<color=red>1<2</color>", std::vector<Color32>(22, kWhite)},
        {"<color=red>1</color><2", {kRed, kWhite, kWhite}}};
    for (const auto& [text, colors] : cases) {
        label.SetText(text);
        RunFrames();
        ASSERT_TRUE(label.DrawsFromSDF());
        const VertexList stream = StreamOf(label);
        ASSERT_EQ(stream.size(), 6 * colors.size()) << text;
        for (std::size_t i = 0; i < colors.size(); ++i)
            EXPECT_EQ(stream[6 * i].color, colors[i]) << text << " " << i;
    }
}

TEST_F(KitTextTest, TheDistanceFieldFontDrawsWhatItCoversWithNestedColours) {
    AddSquareFont();
    TText& label = Label(R"("sdfFont": {"asset": "squares"},
        "text": "<color=red>a<color=#0000c0>b</color>c</color>a")");
    ASSERT_TRUE(label.DrawsFromSDF());
    const VertexList stream = StreamOf(label);
    ASSERT_EQ(stream.size(), 24u);
    const Color32 expected[] = {kRed, {0, 0, 0xc0, 255}, kRed, kWhite};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(stream[6 * i].color, expected[i]) << i;

    // In "10" the 1 advances by 5, which gives 5 + 10 = 15. Before a letter it advances like a
    // "2", here 10, so "1a" is 20 wide.
    for (const auto& [text, width] : {std::pair{"10", 15}, {"1a", 20}}) {
        label.SetText(text);
        RunFrames();
        EXPECT_EQ(BoundsOf(label).width, width) << text;
    }
    // Thirty glyphs need 300 units and a line holds 200, which makes two lines of 10.
    label.SetText(std::string(30, 'a'));
    RunFrames();
    EXPECT_EQ(BoundsOf(label).height, 20) << "a word that is too long wraps between glyphs";

    const auto fieldMaterial = label.GetMaterial();
    // The font lacks these letters, so the whole label changes over, material included, before
    // another frame runs.
    label.SetText("xyz");
    EXPECT_FALSE(label.DrawsFromSDF());
    EXPECT_NE(label.GetMaterial(), fieldMaterial);
}

TEST_F(KitTextTest, ABakedFontDrawsSolidStemsAtTenTimesItsSize) {
    const TestApp app;
    app.Write("bundles/baked.json",
              R"({"type": "SDFFont", "bake": {"characters": "H", "size": 32, "style": "Bold"}})");
    app.Install();
    Label(R"("text": "H", "alignment": "MiddleCenter", "horizontalOverflow": "Overflow")");
    // Going through "HH" makes the last assignment a real change of text.
    Lua(R"(Loader.LoadAsset("baked", function(font)
        label.sdfFont, label.fontSize, label.text = font, 320, "HH"; label.text = "H"
    end))");
    // The font arrives in a callback, so nothing can be drawn with it until the script sees it on
    // the label.
    ASSERT_TRUE(RunUntil([&] { return Eval("label.sdfFont ~= nil") == "true"; }));

    // Above the crossbar: two stems, each with an edge of no more than a few pixels.
    const Picture shot = Shot();
    // `edges` counts crossings of half brightness: two stems with two sides each make 4. With at
    // most 16 partly lit pixels, each side blurs over about 4.
    int solid = 0, partial = 0, edges = 0;
    for (int x = 1; x < shot.width; ++x) {
        const int value = shot.At(x, 280).r;
        solid += value > 250;
        partial += value > 5 && value <= 250;
        edges += (value > 127) != (shot.At(x - 1, 280).r > 127);
    }
    EXPECT_EQ(edges, 4);
    EXPECT_GT(solid, 60);
    EXPECT_LE(partial, 16);

    app.Write("bundles/baked.json", R"({"type": "SDFFont", "bake": {"font": "no.ttf"}})");
    // TryPack hands back the failure as a result: the missing font file ends packing with status 1
    // and a message that names the asset.
    const ProgramResult refused = app.TryPack();
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.output, HasSubstr("baked.json"));
}

TEST_F(KitTextTest, PictureMarkersBecomePlaceholders) {
    RichText& label = Label<RichText>(R"("text": "")", "RichText");
    // Two markers in a row stand for one literal marker, and one that is never closed drops the
    // rest of the text. A closed pair leaves a single wide blank, U+3000. In the last case the
    // inner two markers end one picture and begin the next, so they are not read as a literal.
    const std::pair<const char*, const char*> cases[] = {{"≙≙", "≙"},
                                                         {"x≙", "x"},
                                                         {"x≙abc", "x"},
                                                         {"a≙p,-4≙b", "a\u3000b"},
                                                         {"≙a≙≙b≙", "\u3000\u3000"}};
    for (const auto& [source, shown] : cases) EXPECT_EQ(label.DecodePic(source), shown) << source;
}

TEST_F(KitTextTest, APicturesNameIsLowerCasedInEveryAlphabet) {
    RichText& label = Label<RichText>(R"("text": "")", "RichText");
    // Blanks inside a name are dropped, and lower case reaches beyond ASCII.
    const std::pair<const char*, const char*> cases[] = {
        {"≙ÄBC≙", "äbc"}, {"≙ŁÓDŹ Ω≙", "łódźω"}, {"≙Smile Face≙", "smileface"}};
    for (const auto& [source, name] : cases) {
        label.SetRichText(source);
        RunFrames(2);
        ASSERT_EQ(label.images.size(), 1u);
        EXPECT_EQ(label.images[0]->SpriteName().value_or(""), name) << source;
    }
    // No such pictures exist here, and a sprite that is not found logs an error, so the log is
    // emptied.
    TakeErrors();
}

TEST_F(KitTextTest, APicturesOffsetIsOneWholeNumberOrNothing) {
    RichText& label = Label<RichText>(R"("text": "")", "RichText");
    const auto heightOf = [&](const char* source) {
        label.SetRichText(source);
        RunFrames(2);
        return label.images.at(0)->GetTransform().AnchoredPosition().y;
    };
    // Measured without an offset first, so that the differences below are the offset alone.
    const float plain = heightOf("≙p≙");
    // Blanks around the number are accepted. A blank inside it or after the sign, or a second
    // sign, makes the whole offset 0.
    const std::pair<const char*, float> cases[] = {{"≙p,-4≙", -4}, {"≙p, 12 ≙", 12},
                                                   {"≙p,+3≙", 3},  {"≙p,1 2≙", 0},
                                                   {"≙p,- 4≙", 0}, {"≙p,+-4≙", 0}};
    for (const auto& [source, offset] : cases)
        EXPECT_EQ(heightOf(source) - plain, offset) << source;
    TakeErrors();
}

TEST_F(KitTextTest, APictureShowsBetweenItsNeighboursAndGoesWithItsMarker) {
    const TestApp app;
    app.Write("bundles/icons/dot.png", SolidPng(8, 8, kRed));
    // This picture takes the place of a name that looks like an address, as the later part of the
    // test expects.
    app.Write("bundles/icons/d83cdf07.png", SolidPng(8, 8, kRed));
    app.Install();
    RichText& label = Label<RichText>(R"("richText": "HH≙dot≙HH")", "RichText");
    // The images list is filled, and its sprite loaded, only as frames run.
    ASSERT_TRUE(RunUntil([&] { return !label.images.empty() && label.images[0]->GetSprite(); }));
    RunFrames();
    const Vector2 at = CenterOf(*label.images[0]);
    // Subtracting 200 turns the screen position into one relative to the label. With two equal
    // letters on either side, the picture belongs in the middle of the text.
    EXPECT_NEAR(at.x - 200, BoundsOf(label).x + BoundsOf(label).width / 2, 3);
    EXPECT_THAT(Shot().At(at.x, at.y), Shows(kRed));

    // Chat must not make its readers fetch anything.
    label.SetRichText("≙http://example.org/a.png≙");
    RunFrames(2);
    SetGlobal("picture", *label.images[0]);
    EXPECT_EQ(Eval("picture.spriteName"), "d83cdf07");

    label.SetRichText("");
    RunFrames(2);
    // The same pixel was red before, so the picture itself has gone and not just its marker.
    EXPECT_THAT(Shot().At(at.x, at.y), Shows(kBlack));
}

TEST_F(KitTextTest, ALinkAnswersOnEachOfItsLinesAndNowhereElse) {
    UrlText& label = Label<UrlText>(R"("text": "HHHH <url=42>HHH\nHHH</url> HHHH")", "UrlText");
    std::vector<std::string> taps;
    label.OnClick = [&](const std::string& word) { taps.push_back(word); };
    // The link ends the first line and begins the second, so the x values that miss here are the
    // ones that hit below, on the other line.
    for (const Vector2& miss : {Vector2(120, 238), Vector2(190, 214)}) Click(miss);
    EXPECT_THAT(taps, IsEmpty());
    for (const Vector2& hit : {Vector2(190, 238), Vector2(120, 214)}) Click(hit);
    EXPECT_THAT(taps, ElementsAre("42", "42"));
}

TEST(EmojiDecoderTest, EmojiBecomePicturesOrStars) {
    // A picture's name is the emoji's UTF-16 units in hexadecimal, four digits each: U+1F600 is
    // d83d de00, and "5" with its keycap is 0035 20e3. Some emoji give a star instead, and the
    // last emoji here passes through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"ok😀", "ok≙d83dde00≙"}, {"©", "≙00a9≙"},  {"⌨", "*"}, {"5\u20E3", "≙003520e3≙"},
        {"🤖", "*"},           {"🩰", "🩰"}, {"", ""}};
    for (const auto& [text, encoded] : cases) EXPECT_EQ(EmojiDecoder().EncodeEmoji(text), encoded);
    EXPECT_EQ(EmojiDecoder::FinalFormatEmoji("a😀b☀"), "a*b*");
    EXPECT_TRUE(EmojiDecoder::ContainsEmoji("a™"));
    EXPECT_FALSE(EmojiDecoder::ContainsEmoji("abc"));
}

TEST_F(KitTextTest, AStyleLeavesTheColourAloneAndAnUnknownIdChangesNothing) {
    // Ids are positions in the two lists, whose first entry is null. Id 0 therefore leaves size 44
    // and style 1 as they were, and colour 2 lies past the end and is logged.
    Build(R"({"name": "Presets", "components": [
        {"type": "TTextStyle", "enabled": false, "fontSize": 44, "isShadow": true, "color": [0, 0, 1, 1]},
        {"type": "TTextStyleColor", "color": [1, 0, 0, 1]},
        {"type": "TTextStyleManager", "styles": [null, {"ref": ""}], "colors": [null, {"ref": ""}]}]})");
    const TText& label = Label(R"("text": "x")");
    Lua("TTextStyleManager.SetStyle(1, label) TTextStyleManager.SetStyle(0, label)");
    EXPECT_EQ(Eval("label.fontSize .. ' ' .. label.fontStyleID"), "44 1");
    EXPECT_TRUE(label.isShadow);
    // The style itself is blue, yet the label stays white; only SetColor changes the colour.
    EXPECT_EQ(label.GetColor(), Color::White());

    Lua("TTextStyleManager.SetColor(1, label) TTextStyleManager.SetColor(2, label)");
    EXPECT_EQ(ToColor32(label.GetColor()), kRed);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Color Style 2")));
}

TEST_F(KitTextTest, TheTypewriterKeepsTagsWholeAndRunsWhileTheGameIsPaused) {
    // With no game time passing, the effect can only advance on unscaled time.
    Time::SetTimeScale(0);
    const auto reveal = [&](const char* text, bool wholeWorld) {
        TText& label = Label(R"("text": "")", "TText", R"(, {"type": "TypewriterEffect"})");
        auto& writer = *label.GetSceneObject().GetComponent<TypewriterEffect>();
        std::vector<std::string> steps;
        int finishes = 0;
        writer.wholeWorld = wholeWorld;
        writer.onFinish = [&] { ++finishes; };
        writer.SetFullText(text);
        // Text, mode and callback are all set before the restart.
        writer.Restart();
        for (int frame = 0; frame < 64; ++frame) {
            RunFrames();
            // Only changes are recorded, so `steps` lists each stage once however many frames it
            // lasts.
            if (steps.empty() || steps.back() != label.GetText()) steps.push_back(label.GetText());
        }
        EXPECT_EQ(finishes, 1);
        return steps;
    };
    // The closing tag is there from the first letter on, so no stage shows half a tag. An emoji
    // likewise appears in one step, although it takes several bytes.
    EXPECT_THAT(reveal("<b>Hi</b>", false), ElementsAre("<b>H</b>", "<b>Hi</b>"));
    EXPECT_THAT(reveal("a😀", false), ElementsAre("a", "a😀"));
    // In this mode the rest of the word is already in the text, in a colour whose alpha is 0.
    EXPECT_THAT(reveal("Hello", true), Contains("He<color=#00000000>llo</color>"));
}

}  // namespace
}  // namespace tarvo

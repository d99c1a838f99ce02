/*
 * Draws and taps text whose fonts and sprites come from an installed app, and judges it by
 * counting coloured pixels along a row of the screen. The fixture writes the assets, installs them
 * and waits until both fonts are loaded; only then does a test call Author, whose JSON refers to
 * the fonts by name. Author also makes the new component the global `label`, through which scripts
 * change it. The emoji cases at the end use none of this.
 */
#include "engine/base/utf.h"
#include "framework/ui/text/emoji_decoder.h"
#include "framework/ui/text/rich_text.h"
#include "framework/ui/text/url_text.h"
#include "tests/support/gestures.h"
#include "tests/support/labels.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

const TestLabel kPackedTextTestStartsThreads("PackedTextTest", kStartsThreads);

// With fonts and pictures that went through the packer.
class PackedTextTest : public UiTest {
protected:
    PackedTextTest() {
        // The baked characters matter to the tests: "I" and "中" are among them, "Q" is not.
        app.Write("bundles/field.json", R"({"type": "SDFFont", "bake": {"characters":
            "abcdefghijklmnopqrstuvwxyzHIS0123456789<>=/#中文"}})");
        app.Write("bundles/digits.json",
                  R"({"type": "Font", "bake": {"characters": "I0123456789", "size": 32}})");
        app.Write("bundles/icons/smile.png", SolidPng(8, 8, kGreen));
        app.Write("bundles/icons/d83cdf07.png", SolidPng(8, 8, kRed));
        app.Write("bundles/icons/d83dde00.png", SolidPng(8, 8, kBlue));
        app.Install();
        Lua("loaded = 0 for _, name in ipairs{'field', 'digits'} do "
            "Loader.LoadAsset(name, function() loaded = loaded + 1 end) end");
        // This is an EXPECT because GoogleTest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(RunUntil([this] { return Eval("loaded") == "2"; }));
    }

    // A component with these keys, on an object that fills the rectangle.
    template <class T = TText>
    T& Author(const std::string& keys, Rect rect = {0, 0, 400, 400}) {
        // Anchors at opposite corners and no extra size make the label exactly as large as the
        // rectangle it is placed in.
        const std::string json = R"({"name": "Label", "rect": {"anchorMin": [0, 0],
            "anchorMax": [1, 1], "sizeDelta": [0, 0]}, "components": [{)" +
                                 keys + "}]}";
        T& text = *Build(json, &Place(rect).GetTransform()).template GetComponent<T>();
        SetGlobal("label", text);
        return text;
    }

    // How many pixels of a row have just that colour.
    static int CountInRow(const Picture& picture, int y, Color32 color) {
        int count = 0;
        for (int x = 0; x < picture.width; ++x) count += Shows(color).Matches(picture.At(x, y));
        return count;
    }

    // Ends in a comma, so it goes in front of further keys and can be swapped for an empty string
    // to use the other font.
    const std::string field = R"("sdfFont": {"asset": "field"}, )";
    TestApp app;
};

TEST_F(PackedTextTest, ADistanceFieldIsSharpWhenLargeAndHasItsOutlineAndShadow) {
    Author(field + R"("type": "TText", "text": "<color=red>I</color>", "fontSize": 300,
        "alignment": "MiddleCenter", "isOutLine": true, "outLineDistance": [6, 0],
        "outLineColor": [0, 1, 0], "isShadow": true, "shadowDistance": [20, 0],
        "shadowColor": [0, 0, 1])");
    const Picture shot = Shot();
    // The stem is about 29 pixels wide. The outline adds 6 on each side, and the shadow, moved by
    // 20, shows about that much on the right. Both keep their own colours although a tag colours
    // the letter.
    EXPECT_NEAR(CountInRow(shot, 200, kRed), 29, 3);
    EXPECT_NEAR(CountInRow(shot, 200, kGreen), 11, 2);
    EXPECT_NEAR(CountInRow(shot, 200, kBlue), 19, 2);
}

TEST_F(PackedTextTest, ATextThatTheFieldLacksTakesTheDynamicFontAndBack) {
    TText& label = Author(field + R"("type": "TText", "text": "I", "fontSize": 100,
        "alignment": "MiddleCenter")");
    // One label goes there and back: a single character that is not in the field moves the whole
    // text to the other font, and a text that is covered again returns to the field.
    for (const auto& [text, isField] : {std::pair{"I", true}, {"IQ", false}, {"I中", true}}) {
        label.SetText(text);
        EXPECT_GT(CountInRow(Shot(), 200, kWhite), 7) << text;
        EXPECT_EQ(label.DrawnTexture() == label.SdfFont()->texture, isField) << text;
    }
    // Measured by the field itself, a character it lacks is as wide as a question mark.
    const SDFGenerateInfo info{.fontSize = 20};
    EXPECT_EQ(label.SdfFont()->GetPreferredSize("Qa", info),
              label.SdfFont()->GetPreferredSize("?a", info));
}

TEST_F(PackedTextTest, ABakedBitmapFontDraws) {
    Author<Text>(R"("type": "Text", "font": {"asset": "digits"}, "text": "III", "fontSize": 32,
        "alignment": "MiddleCenter")");
    EXPECT_NEAR(CountInRow(Shot(), 200, kWhite), 8, 2);
}

TEST_F(PackedTextTest, PictureMarkersAreDecodedAndNeverNameAnAddress) {
    auto& label = Author<RichText>(R"("type": "RichText", "fontSize": 40)");
    // Each case has the source, the text shown and the first picture's sprite. A third part after
    // the offset is ignored. Names with slashes, backslashes or dots in them end up as one fixed
    // picture, so they are not used as paths.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"≙≙", "≙", ""},
        {"x≙abc", "x", ""},
        {"a≙S mile,-4≙b", "a　b", "smile"},
        {"≙smile,b,c≙", "　", "smile"},
        {"≙http://host/a≙", "　", "d83cdf07"},
        {"≙..\\a≙", "　", "d83cdf07"}};
    for (const auto& [source, shown, sprite] : cases) {
        label.SetRichText(source);
        RunFrames(10);
        EXPECT_EQ(label.GetText(), shown);
        EXPECT_EQ(label.images.empty() ? "" : label.images[0]->SpriteName().value_or(""), sprite);
    }
}

TEST_F(PackedTextTest, APictureStandsInItsGapWithEitherFontAndInArabic) {
    for (const std::string& font : {std::string(), field}) {
        auto& label = Author<RichText>(font + R"("type": "RichText", "fontSize": 40)");
        for (const bool isArabic : {false, true}) {
            // This is shared by all texts and outlives the test, so it is set back to false at the
            // end of each round.
            TText::isArabic = isArabic;
            label.SetRichText(isArabic ? "≙smile≙ مرحبا" : "≙smile≙ a");
            RunFrames(10);
            const Picture shot = Shot();
            EXPECT_NEAR(CountInRow(shot, 380, kGreen), 40, 1);
            // The picture is a 40 pixel square like the font size, so its middle is 20 from the
            // edge: at the left normally, at the right in Arabic.
            EXPECT_THAT(shot.At(isArabic ? 380 : 20, 380), Shows(kGreen));
        }
        label.SetRichText("");
        RunFrames(2);
        EXPECT_EQ(CountInRow(Shot(), 380, kGreen), 0);
        TText::isArabic = false;
    }
}

TEST_F(PackedTextTest, ALinkIsTappedOnEachOfItsLinesAndNowhereElse) {
    Author(R"("type": "UrlText", "fontSize": 40,
        "text": "HHH<url=one>HH\nHH</url>HH<url=two>HH</url>")");
    Lua("taps = '' label.OnClick = function(word) taps = taps .. word .. ' ' end");
    RunFrames();
    // In order: plain text, link one on its first line, link one on its second, the plain "HH"
    // after it, and link two.
    for (const Vector2& at : {Vector2(40, 378), {120, 378}, {30, 330}, {90, 330}, {150, 330}})
        Click(at);
    EXPECT_EQ(Eval("taps"), "one one two ");
    EXPECT_THAT(Eval("label.text"), HasSubstr("<url=two>"));

    Lua("label.text = 'HHHHHHH'");
    RunFrames();
    // This spot belonged to link one before; with a text that has no links, a tap there must add
    // nothing.
    Click({120, 378});
    EXPECT_EQ(Eval("taps"), "one one two ");
}

TEST_F(PackedTextTest, AnyTextInAnyRectangleEndsInAMesh) {
    // Lua reads the \x escapes, so the first text is not valid UTF-8. The others have deep
    // nesting, tags that never end, an odd number of markers, an empty link, and a long mix of
    // writing directions.
    Lua(R"(texts = {'\xff\xed\xa0\x80<', ('<color=red>'):rep(1000) .. 'a' .. ('</color>'):rep(1000),
        ('<'):rep(100000), ('<url='):rep(2000), ('≙'):rep(9) .. '\n\n', '<url=a></url>≙smile≙',
        ('مر 1a'):rep(1000)})");
    for (const std::string type : {"TText", "ArabicText", "UrlText", "EmojiInputRichText"}) {
        for (const std::string& font : {std::string(), field}) {
            // The second rectangle has a negative width and no height.
            for (const Rect rect : {Rect{0, 0, 90, 60}, Rect{0, 0, -5, 0}}) {
                TText& label = Author(font + R"("isUnderLine": true, "isRevert": true, "colorType":
                    "Gradient", "isWrapTailCut": true, "type": ")" +
                                          type + '"',
                                      rect);
                // Lua counts from 1. Tail cutting is on for the even texts only.
                for (int i = 1; i <= 7; ++i) {
                    Lua("label.text = texts[" + std::to_string(i) + "]");
                    label.isTailCut = i % 2 == 0;
                    // Builds the mesh at once instead of waiting for a frame; six indices make a
                    // quad, so a remainder would mean a broken one.
                    label.UpdateGeometry();
                    EXPECT_EQ(label.DrawnIndices().size() % 6, 0u);
                }
            }
        }
    }
}

TEST(EmojiDecoderTest, KnownEmojiBecomePicturesAndOthersStars) {
    // The two conversions differ: the flag is one picture but two stars, and "Ⓜ" has a picture yet
    // is not starred. A keycap joins the character before it, so "x" with a keycap is one star.
    // The lone half of a surrogate pair also becomes a star.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"ok😀", "ok≙d83dde00≙", "ok*"},
        {"©Ⓜ⌨", "≙00a9≙≙24c2≙*", "*Ⓜ*"},
        {"5\u20e3x\u20e3", "≙003520e3≙*", "**"},
        {"🇨🇳", "≙d83cdde8d83cddf3≙", "**"},
        {"🤖🩰", "*🩰", "*🩰"},
        {ToUtf8(u"\xd86b"), "*", "*"},
        {"abc", "abc", "abc"}};
    for (const auto& [text, encoded, starred] : cases) {
        EXPECT_EQ(EmojiDecoder().EncodeEmoji(text), encoded);
        EXPECT_EQ(EmojiDecoder::FinalFormatEmoji(text), starred);
        // ContainsEmoji has to agree with the starring: it is true exactly when FinalFormatEmoji
        // changes the text.
        EXPECT_EQ(EmojiDecoder::ContainsEmoji(text), text != starred);
    }
}

}  // namespace
}  // namespace tarvo

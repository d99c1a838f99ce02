/*
 * Checks text from line breaking to pixels. The generator tests use a made-up font of square
 * glyphs, so widths, line starts and vertex positions can be worked out by counting characters.
 * The shaper tests compare strings, and the label tests draw with real fonts to check the atlas,
 * memory use and loading. Indices and quad counts are in UTF-16 units, tags included, while the
 * texts passed in are UTF-8.
 */
#include "engine/ui/text/text.h"

#include "build_fonts.h"
#include "engine/base/files.h"
#include "engine/base/utf.h"
#include "engine/ui/text/arabic_shaper.h"
#include "tests/support/allocations.h"
#include "tests/support/pixels.h"

namespace tarvo {
namespace {

class TextGeneratorTest : public EngineTest {
protected:
    // Every glyph of this font is a square of the font size.
    TextGeneratorTest() {
        settings.font->size = 10;
        settings.font->ascent = settings.font->lineHeight = 10;
        for (const char16_t c : std::u16string_view(u" abcdefi<>/中文。")) {
            BitmapGlyph& glyph = settings.font->glyphs.emplace_back();
            glyph.id = c;
            glyph.advance = 10;
            glyph.box = {0, 0, 10, 10};
        }
        // Called last, when the sizes and all glyphs are in place.
        settings.font->OnLoaded();
    }

    std::vector<int> LineStarts(std::string_view text) {
        generator.Populate(text, settings);
        std::vector<int> starts;
        for (const TextLine& line : generator.Lines()) starts.push_back(line.start);
        return starts;
    }

    // The box holds four glyphs across and three lines. With the pivot at the top left, x grows to
    // the right from 0 and y goes down from 0 to -30.
    TextSettings settings{
        .font = std::make_shared<Font>(), .fontSize = 10, .extents = {40, 30}, .pivot = {0, 1}};
    TextGenerator generator;
};

TEST_F(TextGeneratorTest, LinesBreakWhereTheLanguageAllows) {
    // Spaces at a line's end hang over the edge, so "abcd   ef" goes on at 7, but the wide space
    // U+3000 wraps. A carriage return and line feed break once, and a final break opens an empty
    // line. The Chinese full stop may not start a line and takes the character before it along. A
    // tag inside a word is no place to break, and empty text still has one line.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"ab cd", {0, 3}},      {"abcd   ef", {0, 7}},
        {"abcdef", {0, 4}},     {"a\r\nb\n", {0, 3, 5}},
        {"中文中文。", {0, 3}}, {"a b<b>cd</b>", {0, 2}},
        {"abcd\u3000", {0, 4}}, {"", {0}}};
    for (const auto& [text, starts] : cases) EXPECT_EQ(LineStarts(text), starts) << text;
    EXPECT_THAT(LineStarts("a\nb\nc\nd"), ElementsAre(0, 2, 4));
    // The fourth line does not fit and is cut: three letters and three line breaks stay, with four
    // vertices each.
    EXPECT_EQ(generator.VisibleCount(), 6);
    EXPECT_EQ(generator.Vertices().size(), 24u);
    settings.lineSpacing = 1.5f;
    // The box does not limit the preferred height. Three lines advance by 15 and the last adds its
    // bare 10, which makes 55.
    EXPECT_EQ(generator.PreferredHeight("a\nb\nc\nd", settings), 55);
    EXPECT_EQ(generator.PreferredWidth("ab cd ef \na", settings), 80);
}

TEST_F(TextGeneratorTest, EveryUnitOwnsAQuadAndTagsStyleThoseBetweenThem) {
    settings.alignment = Alignment::LowerRight;
    settings.color.a = 0.5f;
    const std::string text = "<color=#f00><size=20>a</size></color>😀b";
    generator.Populate(text, settings);
    const auto vertices = generator.Vertices();
    // An assertion, because the code below reads at fixed indices.
    ASSERT_EQ(vertices.size(), 4 * ToUtf16(text).size());
    EXPECT_EQ(vertices[0].position, vertices[2].position);
    // The two opening tags take 12 and 9 units, so the a is unit 21. The font has no emoji, which
    // adds no width: a line of 20 + 10 set to the right of 40 starts at 10, and its height of 20
    // reaches from -10 to the bottom at -30.
    const auto a = vertices.subspan(4 * 21);
    EXPECT_EQ(a[0].position, Vector2(10, -10));
    EXPECT_EQ(a[2].position, Vector2(30, -30));
    EXPECT_EQ(a[0].color, (Color32{255, 0, 0, 128}));
    EXPECT_EQ(vertices.back().color, (Color32{255, 255, 255, 128}));
    EXPECT_EQ(generator.PreferredWidth("</b><a>", settings), 70) << "these are not tags";
}

TEST_F(TextGeneratorTest, BestFitTakesTheLargestSizeThatShowsEverything) {
    settings.bestFit = true;
    generator.Populate("abc de", settings);
    // At 13 the word abc is 39 wide and two lines are 26 high. At 14 it would need 42 of the 40.
    EXPECT_EQ(generator.FontSizeUsed(), 13);
    generator.Populate(std::string(50, 'a'), settings);
    // Fifty letters do not fit at 10 either, where 4 by 3 are shown, so the size stops at its
    // lower bound.
    EXPECT_EQ(generator.FontSizeUsed(), 10);
}

TEST_F(TextGeneratorTest, ShapedTextWrapsFromTheTopDownInEitherScript) {
    settings.forMirroring = true;
    generator.Populate(ShapeArabic("abc def"), settings);
    // The shaped text runs backwards, "fed cba", so the line with the a has to be the upper one
    // although it comes last.
    EXPECT_GT(generator.CaretAt(6).y, generator.CaretAt(0).y) << "the a comes last in the text";
    generator.Populate(ShapeArabic("د abc د ef"), settings);
    EXPECT_LT(generator.CaretAt(9).y, generator.CaretAt(0).y);
}

TEST_F(TextGeneratorTest, AnyTextInAnyRectangleEndsInAQuadForEachVisibleUnit) {
    settings.font = Font::Default();
    // Nothing is cut off at the bottom, so each unit counts as visible and the expected number of
    // quads follows from the text alone.
    settings.verticalOverflow = VerticalOverflow::Overflow;
    for (const char* piece :
         {"<", "<b>", "<size=99999999>a", "\xFF\xED\xA0\x80", "\n", "(سلام 1"}) {
        std::string text;
        while (text.size() < 30'000) text += piece;
        for (const std::string& shown : {text, ShapeArabic(text)}) {
            for (const float width : {-5.0f, NAN, 300.0f}) {
                settings.extents.x = width;
                generator.Populate(shown, settings);
                EXPECT_EQ(generator.Vertices().size(), 4 * ToUtf16(shown).size()) << piece;
            }
        }
    }
}

TEST(ArabicShaper, JoinsLettersAndOrdersThemForTheMirror) {
    // Arabic letters keep their order and turn into joined forms, while Latin runs and digits are
    // reversed, so that mirroring the result makes both readable. Vowel marks and real tags do not
    // interrupt a join, tags stay whole and around the same letters, and each line is ordered by
    // itself. "<x>" is no tag and is reversed like other text.
    const std::pair<const char*, const char*> cases[] = {
        {"سلام", "\uFEB3\uFEFC\uFEE1"},
        {"بَب", "\uFE91\u064E\uFE90"},
        {"ب 12 ab\nد", "\uFE8F 21 ba\n\uFEA9"},
        {"د a b", "\uFEA9 b\u00A0a"},
        {"a<x>", ">x<a"},
        {"(د)", ")\uFEA9("},
        {"ب<b>ب</b>", "\uFE91<b>\uFE90</b>"},
        {"<color=red>ab</color> cd!", "!dc <color=red>ba</color>"}};
    for (const auto& [text, shaped] : cases) EXPECT_EQ(ShapeArabic(text), shaped) << text;
    // With these flags the vowel mark is dropped and the digit becomes an Arabic one.
    EXPECT_EQ(ShapeArabic("دَ1", false, true), "\uFEA9\u0661");
}

using TextTest = PixelTest;

TEST_F(TextTest, ALabelLooksTheSameOffThePixelGridAndAfterTheAtlasHasGrown) {
    Text& label = Add<Text>();
    label.SetFormat(&TextSettings::fontSize, 30);
    label.SetText("Hi 中");
    const Picture first = Shot();
    // Guards the comparisons below, which two empty pictures would pass.
    EXPECT_GT(std::ranges::count(first.pixels, kWhite), 100);

    label.GetTransform().SetAnchoredPosition({50.3f, 49.8f});
    label.SetVerticesDirty();
    EXPECT_TRUE(Shot().pixels == first.pixels);

    // Lies beside the picture, so its large glyphs make the atlas grow without drawing over the
    // label.
    Text& big = Add<Text>({200, 0, 4000, 4000});
    big.SetFormat(&TextSettings::fontSize, 200);
    big.SetText("ABCDEFGHIJKLMNOP");
    EXPECT_TRUE(Shot().pixels == first.pixels);
    EXPECT_GT(label.MainTexture()->Width(), 256);
    EXPECT_EQ(label.MainTexture()->GetPicture().At(0, 0), kWhite);
}

TEST_F(TextTest, AWarmRebuildAllocatesNothing) {
    Text& label = Add<Text>();
    const auto rebuild = [&] {
        for (const char* text :
             {"one <b>two</b> <color=red>three</color> 四", "five, six, seven"}) {
            label.SetText(text);
            label.PreferredHeight();
            RunFrames();
        }
    };
    // The first run loads the glyphs and lets the buffers grow; the second repeats the same texts
    // and must find everything ready.
    rebuild();
    EXPECT_EQ(AllocationsOf(rebuild), 0);
}

TEST_F(TextTest, FontsAreAssetsAndABrokenOneIsRefused) {
    AddResources({{"serif.ttf", ReadFile(std::string(settings::kFallbackFont))},
                  {"broken.ttf", ToBytes("no font")},
                  {"digits.json", ToBytes(R"({"type": "Font", "size": 7, "glyphs": [
                      {"id": 49, "advance": 4, "box": [0, 0, 3, 7], "uv": [0, 0, 1, 1]}]})")}});
    const auto label = [](std::string font) {
        return Build(R"({"components": [{"type": "Text", "text": "11", "font": {"asset": ")" +
                     font + R"("}}]})")
            .GetComponent<Text>();
    };
    // Two glyphs with an advance of 4 make 8 at the font's size of 7; the label draws at twice
    // that size.
    EXPECT_EQ(label("digits")->PreferredWidth(), 16);
    EXPECT_TRUE(label("serif")->GetFont()->HasCharacter(U'ب')) << "from the default font";
    EXPECT_THROW(label("broken"), Error);
    TakeErrors();
}

}  // namespace
}  // namespace tarvo

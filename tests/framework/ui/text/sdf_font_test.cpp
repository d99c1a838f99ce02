/*
 * Checks the layout of a distance field font with metrics so round that each expected position can
 * be worked out by hand. Boxes and Colors generate a mesh from a text and the shared `info`, then
 * reduce it to one value for each quad; GetPreferredSize measures with the same `info`. Tests
 * change `info` as they go, so later checks in a test depend on the earlier settings. Heights run
 * upwards, with the top of the rectangle at 50.
 */
#include "framework/ui/text/sdf_font.h"

#include "framework/ui/graphics/t_effect_utils.h"
#include "tests/support/pixels.h"

namespace tarvo {
namespace {

// A font baked at 10 whose glyphs are squares of 10 that advance by 10; "1" advances by 5 and "2"
// by 8. The rectangle is 100 x 50 from the origin, and a font unit is a unit of it.
class SdfLayoutTest : public EngineTest {
protected:
    SdfLayoutTest() {
        font.pointSize = 10;
        font.lineHeight = 10;
        for (const char c : std::string_view("?abc0123")) {
            SDFCharInfo glyph;
            glyph.id = c;
            glyph.uv = {0, 0, 1, 1};
            // The square hangs down from the top of its line, so YMax of a box is that line's top.
            glyph.vert = {0, -10, 10, 10};
            glyph.advance = c == '1' ? 5 : c == '2' ? 8 : 10;
            font.charInfos.push_back(glyph);
        }
        font.OnLoaded();
        info.rect = {0, 0, 100, 50};
        info.fontSize = 10;
        info.top = info.bottom = Color::White();
    }

    // One box for each quad, in the order of the units.
    std::vector<Rect> Boxes(std::string_view text) {
        MeshBuilder mesh;
        font.Generate(mesh, text, info);
        VertexList stream;
        // The stream has six vertices for each quad, hence the steps of 6 here and in Colors.
        mesh.ReadStream(stream);
        std::vector<Rect> boxes;
        for (std::size_t i = 0; i < stream.size(); i += 6)
            boxes.push_back(TEffectUtils::GetRect(std::span(stream).subspan(i, 6)));
        return boxes;
    }
    std::vector<Color32> Colors(std::string_view text) {
        MeshBuilder mesh;
        font.Generate(mesh, text, info);
        VertexList stream;
        mesh.ReadStream(stream);
        std::vector<Color32> colors;
        // One vertex can speak for its quad, because `info` has the same colour at top and bottom.
        for (std::size_t i = 0; i < stream.size(); i += 6) colors.push_back(stream[i].color);
        return colors;
    }

    SDFFont font;
    SDFGenerateInfo info;
};

TEST_F(SdfLayoutTest, EachAnchorPlacesTheFirstLineAndAlignsEachLineOnItsOwn) {
    // "ab" is 20 wide and "c" 10; the two lines are 20 high.
    const struct {
        Alignment anchor;
        float top;
        float firstX;
        float secondX;
    } cases[] = {
        {Alignment::UpperLeft, 50, 0, 0},      {Alignment::UpperCenter, 50, 40, 45},
        {Alignment::UpperRight, 50, 80, 90},   {Alignment::MiddleLeft, 35, 0, 0},
        {Alignment::MiddleCenter, 35, 40, 45}, {Alignment::MiddleRight, 35, 80, 90},
        {Alignment::LowerLeft, 20, 0, 0},      {Alignment::LowerCenter, 20, 40, 45},
        {Alignment::LowerRight, 20, 80, 90},
    };
    // In the middle, the 30 units left over are halved, so the top is 50 - 15 = 35; at the bottom
    // it is the text's own height, 20. Centred, "ab" starts at (100 - 20) / 2 = 40 and "c" at (100
    // - 10) / 2 = 45.
    for (const auto& [anchor, top, firstX, secondX] : cases) {
        info.anchor = anchor;
        const std::vector<Rect> boxes = Boxes("ab\nc");
        // The line break gets a box as well, which makes "c" number 3.
        ASSERT_EQ(boxes.size(), 4u);
        SCOPED_TRACE(static_cast<int>(anchor));
        EXPECT_EQ(boxes[0].x, firstX);
        EXPECT_EQ(boxes[0].YMax(), top);
        EXPECT_EQ(boxes[1].x, firstX + 10);
        EXPECT_EQ(boxes[3].x, secondX);
        EXPECT_EQ(boxes[3].YMax(), top - 10);
    }
    info.anchor = Alignment::LowerRight;
    // Three lines are 30 high, so the first one's top rises from 20 to 30.
    EXPECT_EQ(Boxes("ab\nc\n")[0].YMax(), 30) << "a final line break opens a line that counts";
}

TEST_F(SdfLayoutTest, ColourTagsColourTheirRangeAndOtherTagsStayAsCharacters) {
    const Color32 green{0, 255, 0, 255};
    const Color32 black{0, 0, 0, 255};
    // Colour tags leave no quads behind, and closing an inner one returns to the outer colour. A
    // colour name that is not known gives black. The <b> pair is drawn as text: 3 + 1 + 4 = 8
    // quads.
    const std::pair<const char*, std::vector<Color32>> cases[] = {
        {"<color=red>ab</color>c", {kRed, kRed, kWhite}},
        {"<color=red>a<color=#00ff00>b</color>c</color>", {kRed, green, kRed}},
        {"a<color='blue'>b</color>", {kWhite, kBlue}},
        {"<color=purple>a</color>", {black}},
        {"<b>a</b>", std::vector<Color32>(8, kWhite)},
    };
    for (const auto& [text, colors] : cases) EXPECT_EQ(Colors(text), colors) << text;
}

TEST_F(SdfLayoutTest, AOneBeforeAnythingButADigitAdvancesLikeATwo) {
    // In "111a" the first two advance by 5 and the last by 8, which puts "a" at 18. A blank counts
    // as something other than a digit: in "1 a" the 1 takes 8 and the blank 5.
    const std::pair<const char*, float> cases[] = {
        {"10", 5}, {"1a", 8}, {"1 a", 13}, {"111a", 18}, {"a1", 10}};
    for (const auto& [text, lastX] : cases) EXPECT_EQ(Boxes(text).back().x, lastX) << text;
    // The final 1 counts with its box of 10, not its advance of 5; the last 5 is a margin that the
    // other preferred widths have too.
    EXPECT_EQ(font.GetPreferredSize("a1", info).x, 10 + 10 + 5);
}

TEST_F(SdfLayoutTest, WrappingBreaksBetweenAnyTwoGlyphsAndNeverAtABlank) {
    // Two glyphs fit into 25; the third would end at 30, so it opens a second line.
    info.rect.width = 25;
    info.hWrap = true;
    std::vector<Rect> boxes = Boxes("abc");
    EXPECT_EQ(boxes[2].x, 0);
    EXPECT_EQ(boxes[2].YMax(), 40);
    // The height does count the wrapped line: 2 x 10.
    EXPECT_EQ(font.GetPreferredSize("abc", info), Vector2(30 + 5, 20))
        << "wraps do not count in the width";

    // Blanks have boxes too, so "c" is number 5.
    boxes = Boxes("ab   c");
    EXPECT_EQ(boxes[5].x, 0) << "the blanks run on past the edge, the glyph after them wraps";
    EXPECT_EQ(boxes[5].YMax(), 40);

    info.hWrap = false;
    boxes = Boxes("abc");
    EXPECT_EQ(boxes[2].x, 20);
    EXPECT_EQ(boxes[2].YMax(), 50);
}

TEST_F(SdfLayoutTest, TheOffsetMovesEveryCornerAndShortensTheHeight) {
    // Size 20 on a font baked at 10 doubles the offset to 4, 6 and 8.
    font.sOffset = {2, 3, 4};
    info.fontSize = 20;
    MeshBuilder mesh;
    font.Generate(mesh, "a", info);
    VertexList stream;
    mesh.ReadStream(stream);
    const Rect box = TEffectUtils::GetRect(stream);
    EXPECT_EQ(box.x, 4);
    EXPECT_EQ(box.YMax(), 50 + 6);
    for (const Vertex& vertex : stream) EXPECT_EQ(vertex.position.z, 8);
    // In the measured size the 3 is taken off unscaled, and the margin of 5 is not scaled either.
    EXPECT_EQ(font.GetPreferredSize("a\na", info), Vector2(20 + 5, 2 * 20 - 3));

    // The height is 20 - 3 = 17, so the first line starts there and the scaled offset lifts it by
    // 6 to 23.
    info.anchor = Alignment::LowerLeft;
    EXPECT_EQ(Boxes("a")[0].YMax(), 20 - 3 + 6) << "the first line's top is at the height";
}

}  // namespace
}  // namespace tarvo

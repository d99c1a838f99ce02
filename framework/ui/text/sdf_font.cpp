/*
 * Lays out and meshes text from a baked glyph atlas. Walk moves a pen through the units and
 * decides where lines wrap, and both measuring and meshing go through it, so they follow the same
 * rules. Generate makes one quad for each unit at its place on its line, colours the tagged
 * ranges, aligns the lines, then stacks the layers and writes the mesh; colouring and aligning
 * rely on there being a single layer still. Text, tag ranges and lines lie in one scratch object,
 * so a view of the text holds only until the next call that fills it.
 */
#include "framework/ui/text/sdf_font.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/base/utf.h"
#include "engine/reflect/class.h"
#include "framework/ui/text/color_tags.h"

namespace tarvo {
namespace {

// How far an italic glyph's top leans to the right, in font units.
constexpr float kSlant = 8;

struct SDFLineInfo {
    std::size_t start = 0;
    // The right edge of the line's last glyph; white space after it does not count, so it does not
    // shift a centred line.
    float totalSize = 0;
};

bool IsLineBreak(char16_t unit) { return unit == u'\n' || unit == u'\r'; }

// Nothing for a unit that needs a glyph.
std::optional<float> BlankAdvance(char16_t unit, int fontSize) {
    // The widths are in units of the rectangle, not the font, and must not be scaled again. A line
    // break gives 0 rather than nothing, as it needs no glyph either.
    if (IsLineBreak(unit)) return 0;
    if (unit == u'\t') return 2.0f * fontSize;
    if (unit == u' ') return fontSize / 2;
    if (unit == u'\u3000') return fontSize;
    return std::nullopt;
}

bool IsInAtlas(const SDFCharInfo& glyph) { return glyph.uv.x >= 0 && glyph.uv.y >= 0; }

// The buffers stay, so that a warm layout allocates nothing.
struct Scratch {
    std::u16string text;
    std::vector<RichTextInfo> ranges;
    std::vector<SDFLineInfo> lines;
} scratch;

std::u16string& UnitsOf(std::string_view text) {
    scratch.text.clear();
    AppendUtf16(text, scratch.text);
    return scratch.text;
}

std::u16string_view WithoutTags(std::string_view text) {
    // The tags must be out before the view is taken; the ranges then count in the units that
    // remain.
    ParseRich(UnitsOf(text), scratch.ranges);
    return scratch.text;
}

void Align(VertexList& quads, const SDFGenerateInfo& info, float step, float height) {
    const Vector2 pivot = PivotOf(info.anchor);
    // The pivot shares out the spare height: for a text 40 high in a rectangle 100 high whose
    // bottom is 0, the first line's top is at 100, 70 or 40 for a pivot of 1, 0.5 or 0.
    float top = info.rect.y + height + (info.rect.height - height) * pivot.y;
    for (std::size_t i = 0; i < scratch.lines.size(); ++i, top -= step) {
        const SDFLineInfo& line = scratch.lines[i];
        const std::size_t end =
            i + 1 < scratch.lines.size() ? scratch.lines[i + 1].start * 4 : quads.size();
        const Vector3 origin(info.rect.x + (info.rect.width - line.totalSize) * pivot.x, top, 0);
        for (std::size_t v = line.start * 4; v < end; ++v) quads[v].position += origin;
    }
}

// Doubles the list, and makes of its first half the layer that lies underneath.
template <class Change>
void AddLayerBelow(VertexList& quads, Change change) {
    // Quads are drawn in order, so the first half is underneath: 12 vertices become 24, of which 0
    // to 11 are changed.
    const std::size_t count = quads.size();
    quads.resize(2 * count);
    std::copy_n(quads.begin(), count, quads.begin() + count);
    std::for_each_n(quads.begin(), count, change);
}

// The normal tells the shader: x 1 for the outline layer, y that outline's width, z the size.
void AddLayers(VertexList& quads, const SDFGenerateInfo& info) {
    for (Vertex& vertex : quads) vertex.normal.z = info.fontSize / 100.0f;
    if (info.isOutLine) {
        AddLayerBelow(quads, [&](Vertex& vertex) {
            vertex.normal = {1, info.outLineSize / 10, vertex.normal.z};
            vertex.tangent = {info.outColor.r, info.outColor.g, info.outColor.b, info.outColor.a};
        });
    }
    // The shadow comes second and so copies the outline too: with both, each unit has four quads,
    // and the text itself is last.
    if (info.isShadow) {
        AddLayerBelow(quads, [&](Vertex& vertex) {
            const Color shadow = info.shadowColor;
            vertex.position += Vector3(info.shadowSize, 0);
            // Shadow and glyph alpha multiply: 0.5 and 0.5 give 0.25, so the shadow fades with its
            // text.
            vertex.color = ToColor32(shadow.WithAlpha(shadow.a * ToColor(vertex.color).a));
            vertex.tangent = {shadow.r, shadow.g, shadow.b, vertex.tangent.w};
        });
    }
}

}  // namespace

// A unit of the text at its place on its line.
struct SDFFont::Placed {
    char16_t unit;
    // Null for white space.
    const SDFCharInfo* glyph;
    float penX;
    float advance;
    // A wrap comes before it.
    bool wraps;
};

void SDFCharInfo::Describe(Class<SDFCharInfo>& c) {
    c.Summary("One glyph of a distance-field font.")
        .Field("id", &SDFCharInfo::id, "the character's UTF-16 unit")
        .Field("uv", &SDFCharInfo::uv,
               "the glyph's area in the atlas, in texture coordinates; x or y below 0 for a glyph "
               "that is listed but not drawn there")
        .Field("vert", &SDFCharInfo::vert,
               "the glyph's box from the pen and the line's top, in font units, y upwards")
        .Field("advance", &SDFCharInfo::advance,
               "how far the pen moves on after the glyph, in font units");
}

void SDFFont::Describe(Class<SDFFont>& c) {
    c.Base<Asset>()
        .Summary(
            "A font baked into a distance-field atlas, which stays sharp at any size; a TText "
            "that has one lays its text out itself: wrapped at any glyph, never cut, with "
            "<color=...> tags, outline and shadow.")
        .Field("texture", &SDFFont::texture, kReadOnly,
               "the distance-field atlas that the glyphs are drawn from")
        .Field("lineHeight", &SDFFont::lineHeight, kReadOnly,
               "the height of a line, in font units; above 0")
        .Field("pointSize", &SDFFont::pointSize, kReadOnly,
               "the size that it was baked at, at which a font unit is a unit of the text's "
               "rectangle; above 0")
        .Field("atlasSize", &SDFFont::atlasSize, kHidden,
               "the atlas's edge length in pixels; the layout does not read it")
        .Field("baseline", &SDFFont::baseline, kHidden,
               "the baseline, in font units; the layout does not read it")
        .Field("ascender", &SDFFont::ascender, kHidden,
               "the ascender, in font units; the layout does not read it")
        .Field("descender", &SDFFont::descender, kHidden,
               "the descender, in font units; the layout does not read it")
        .Field("centerLine", &SDFFont::centerLine, kHidden,
               "the centre line, in font units; the layout does not read it")
        .Field("underLine", &SDFFont::underLine, kHidden,
               "where an underline goes, in font units; the layout does not read it")
        .Field("underLineSize", &SDFFont::underLineSize, kHidden,
               "an underline's thickness, in font units; the layout does not read it")
        .Field("sOffset", &SDFFont::sOffset, kHidden,
               "added to every glyph's corners, in font units; z is the depth of every vertex")
        .Field("charInfos", &SDFFont::charInfos, kHidden,
               "the glyphs, one for each UTF-16 unit that the atlas has");
}

void SDFFont::OnLoaded() {
    // Both are divisors later on. The second test is written so that it refuses NaN as well.
    if (pointSize <= 0 || !(lineHeight > 0))
        throw Error("its pointSize and lineHeight must be above 0");
    _charMap.clear();
    // The map points into charInfos, which must not change afterwards without another OnLoaded. Of
    // two glyphs with one id, the first stays.
    for (const SDFCharInfo& glyph : charInfos) _charMap.emplace(glyph.id, &glyph);
}

const SDFCharInfo* SDFFont::Find(char16_t unit) const {
    const auto found = _charMap.find(unit);
    return found == _charMap.end() ? nullptr : found->second;
}

float SDFFont::ScaleFor(const SDFGenerateInfo& info) const {
    return static_cast<float>(info.fontSize) / static_cast<float>(pointSize);
}

bool SDFFont::CheckCouldSDF(std::string_view s) const {
    return std::ranges::all_of(UnitsOf(s), [this](char16_t unit) {
        const SDFCharInfo* const glyph = Find(unit);
        return BlankAdvance(unit, 0) || (glyph && IsInAtlas(*glyph));
    });
}

template <class Visit>
void SDFFont::Walk(std::u16string_view text, const SDFGenerateInfo& info, Visit visit) const {
    const float scale = ScaleFor(info);
    float penX = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::optional<float> blank = BlankAdvance(text[i], info.fontSize);
        Placed placed{text[i], nullptr, penX, blank.value_or(0), false};
        // Without a glyph for "?" either, the unit gets no glyph and no advance, but is still
        // visited, so that units and quads stay in step.
        if (!blank) placed.glyph = Find(text[i]) ? Find(text[i]) : Find(u'?');
        if (placed.glyph) {
            // A "1" is narrow, and would cling to whatever follows a number.
            const bool endsNumber = text[i] == u'1' && i + 1 < text.size() &&
                                    (text[i + 1] < u'0' || text[i + 1] > u'9');
            // In "1a" the 1 moves the pen on as far as a 2 would; in "12", or at the end of the
            // text, it keeps its own advance.
            placed.advance =
                scale * (endsNumber && Find(u'2') ? Find(u'2') : placed.glyph)->advance;
            // Only a glyph can wrap, by its right edge: with the pen at 95, scale 0.5 and an edge
            // at 12 font units, it would reach 101, so in a width of 100 it opens a line.
            placed.wraps = info.hWrap &&
                           penX + scale * (placed.glyph->vert.XMax() + sOffset.x) > info.rect.width;
            if (placed.wraps) placed.penX = 0;
        }
        visit(placed);
        // This takes placed.penX rather than penX, as a wrap has set it to 0 and the next unit
        // must follow the wrapped glyph.
        penX = IsLineBreak(text[i]) ? 0 : placed.penX + placed.advance;
    }
}

Vector2 SDFFont::GetPreferredSize(std::string_view s, const SDFGenerateInfo& info) const {
    const float scale = ScaleFor(info);
    int lines = 1;
    float runX = 0;
    float width = 0;
    Walk(WithoutTags(s), info, [&](const Placed& placed) {
        lines += placed.wraps || IsLineBreak(placed.unit);
        // Adds the box of the last glyph, not its advance: two glyphs 18 wide that advance 20 at
        // scale 1 give 38, and 43 is returned. Wraps do not restart the run.
        if (placed.glyph) width = runX + scale * placed.glyph->vert.width;
        runX = IsLineBreak(placed.unit) ? 0 : runX + placed.advance;
    });
    return {width + 5, lines * scale * lineHeight * info.lineSpace - sOffset.y};
}

// White space is a quad without area on the baseline, by which pictures and links find their place.
void SDFFont::AddGlyph(VertexList& quads, const Placed& placed, const SDFGenerateInfo& info) const {
    const float scale = ScaleFor(info);
    if (!placed.glyph) {
        quads.insert(quads.end(), 4,
                     {.position = {placed.penX, -scale * ascender, 0}, .color = {}});
        return;
    }
    const SDFCharInfo& glyph = *placed.glyph;
    // Logged only; the quad is added all the same, because a quad's number must remain its unit's
    // number.
    if (!IsInAtlas(glyph)) {
        Log::Error(fmt::format("{0} not exist!!!{0} {1}", +placed.unit, ToUtf8({&placed.unit, 1})));
    }
    for (const Vector2& corner : {Vector2(0, 1), Vector2(1, 1), Vector2(1, 0), Vector2(0, 0)}) {
        Vector3 at = Vector3(glyph.vert.Min() + glyph.vert.Size() * corner, 0) + sOffset;
        if (info.itatic) at.x += kSlant * corner.y;
        // at.y falls from 0 at the line's top, so -15 with a line height of 60 lies a quarter of
        // the way from the top colour to the bottom one.
        quads.push_back({.position = Vector3(placed.penX, 0, 0) + scale * at,
                         .color = ToColor32(Lerp(info.top, info.bottom, -at.y / lineHeight)),
                         .uv0 = {glyph.uv.Min() + glyph.uv.Size() * corner, 0, 0}});
    }
}

int SDFFont::Generate(MeshBuilder& vh, std::string_view s, const SDFGenerateInfo& info) const {
    const std::u16string_view text = WithoutTags(s);
    const float scale = ScaleFor(info);
    PooledVertices quads;
    std::vector<SDFLineInfo>& lines = scratch.lines;
    lines.assign(1, {});
    Walk(text, info, [&](const Placed& placed) {
        // A wrap opens its line before the glyph's quad, a line break after its own, so a break
        // belongs to the line that it ends.
        if (placed.wraps) lines.push_back({quads->size() / 4});
        AddGlyph(*quads, placed, info);
        if (placed.glyph)
            lines.back().totalSize = placed.penX + scale * (placed.glyph->vert.XMax() + sOffset.x);
        if (IsLineBreak(placed.unit)) lines.push_back({quads->size() / 4});
    });
    // Replaces the gradient. It must precede the layers, after which these numbers would mean the
    // quads of the lowest one.
    for (const RichTextInfo& range : scratch.ranges) {
        for (Vertex& vertex : std::span(*quads).subspan(range.start * 4, range.length * 4)) {
            vertex.color = ToColor32(range.color);
        }
    }

    const float step = scale * lineHeight * info.lineSpace;
    Align(*quads, info, step, step * static_cast<float>(lines.size()) - sOffset.y);
    AddLayers(*quads, info);
    vh.Clear();
    for (std::size_t v = 0; v < quads->size(); v += 4)
        vh.AddQuad(std::span(*quads).subspan(v).first<4>());
    return static_cast<int>(text.size());
}

}  // namespace tarvo

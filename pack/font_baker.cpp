/*
 * Turns font recipes in JSON assets into finished glyph tables and atlas pictures. BakeFonts finds
 * the recipes and has Bake draw the characters of each into one atlas; then DistanceFieldFont or
 * BitmapFont writes the table for its asset type. Bake keeps its measures in pixels, with glyph
 * boxes measured upwards from the baseline. Both writers turn atlas places into fractions, but
 * they differ in the vertical origin of the boxes.
 */
#include "pack/font_baker.h"

#include <fmt/core.h>

#include <set>

#include "build_fonts.h"
#include "engine/base/files.h"
#include "engine/base/utf.h"
#include "engine/content/authored_reader.h"
#include "engine/reflect/class.h"
#include "engine/ui/text/glyph_atlas.h"

namespace tarvo {
namespace {

struct Recipe : Object {
    static void Describe(Class<Recipe>& c) {
        c.Named("a font to bake")
            .Field("font", &Recipe::font)
            .Field("characters", &Recipe::characters)
            .Field("size", &Recipe::size)
            .Field("style", &Recipe::style);
    }

    // Without one, the build's default font. What it lacks comes from the fallback font.
    std::optional<std::string> font;
    // Order and repeats do not matter, since Bake makes a set of them.
    std::string characters;
    int size = 64;
    FontStyle style = FontStyle::Normal;
};

// In pixels: `box` from the pen on the baseline, `place` in the atlas.
struct BakedGlyph {
    char16_t id;
    float advance;
    Rect box;
    Rect place;
};

// Glyph places stay in pixels here, because their fractions depend on the size of the finished
// atlas.
struct Baked {
    LineMetrics line;
    std::vector<BakedGlyph> glyphs;
    Picture atlas;
};

Json ToJson(Rect rect) { return {rect.x, rect.y, rect.width, rect.height}; }

Json UvOf(const BakedGlyph& glyph, const Picture& atlas) {
    // A place of 32 by 32 at (64, 0) in an atlas of 256 by 256 gives 0.25, 0, 0.125, 0.125.
    const Vector2 size(atlas.width, atlas.height);
    return ToJson(Rect::FromCorners(glyph.place.Min() / size, glyph.place.Max() / size));
}

Baked Bake(const Recipe& recipe, bool asDistanceField, const std::string& sourceFolder) {
    if (recipe.size < 16 || recipe.size > 256)
        throw Error("bake.size: expected a size from 16 to 256");
    const std::string path =
        recipe.font ? JoinPath(sourceFolder, *recipe.font) : std::string(settings::kDefaultFont);
    const auto own = NamingFailure(path, [&] { return std::make_unique<FontFace>(path); });
    FontFace fallback{std::string(settings::kFallbackFont)};

    // "?" stands in for whatever a text has that the font has not.
    const std::u16string listed = ToUtf16(recipe.characters + " ?");
    GlyphAtlas atlas;
    // The unit metrics are scaled to pixels: an ascent of 0.8 at size 64 becomes 51.2.
    Baked baked{{own->UnitMetrics().ascent * recipe.size, own->UnitMetrics().height * recipe.size}};
    for (const char16_t id : std::set(listed.begin(), listed.end())) {
        // Chosen for each character, so one table can mix glyphs of both fonts.
        FontFace& face = own->Has(id) ? *own : fallback;
        if (!face.Has(id)) throw Error(fmt::format("bake.characters: no font has U+{:04X}", +id));
        const float advance = face.Advance(id, recipe.size, recipe.style);
        const GlyphBitmap bitmap = asDistanceField
                                       ? face.DrawDistanceField(id, recipe.size, recipe.style)
                                       : face.Draw(id, recipe.size, recipe.style);
        // A blank glyph, such as a space, takes no room and gets an empty place. That is still a
        // set value, so it does not count as a failure to fit.
        const std::optional<Rect> place = bitmap.width > 0 ? atlas.Add(bitmap) : Rect();
        if (!place) throw Error("bake.characters: they do not fit in one texture at this size");
        // The bitmap's top is its upper edge above the baseline: with left 2, top 40, width 20 and
        // height 45 the box runs from (2, -5) to (22, 40).
        const Rect box = Rect::FromCorners({bitmap.left, bitmap.top - bitmap.height},
                                           {bitmap.left + bitmap.width, bitmap.top});
        baked.glyphs.push_back({id, advance, box, *place});
    }
    baked.atlas = atlas.GetTexture()->GetPicture();
    return baked;
}

Json DistanceFieldFont(const Baked& baked, int size) {
    // With an ascent of 50 and a line height of 64, the baseline is at -50, the descender at -14
    // and the centre line at -32.
    const float ascent = baked.line.ascent;
    Json font{{"pointSize", size},
              {"lineHeight", baked.line.height},
              {"atlasSize", baked.atlas.width},
              {"baseline", -ascent},
              {"ascender", ascent},
              {"descender", ascent - baked.line.height},
              {"centerLine", -baked.line.height / 2}};
    for (const BakedGlyph& glyph : baked.glyphs) {
        Rect fromTop = glyph.box;
        // Moves the origin from the baseline to the top of the line: with an ascent of 50, a lower
        // edge at -5 becomes -55.
        fromTop.y -= ascent;
        font["charInfos"].push_back({{"id", +glyph.id},
                                     {"uv", UvOf(glyph, baked.atlas)},
                                     {"vert", ToJson(fromTop)},
                                     {"advance", glyph.advance}});
    }
    return font;
}

Json BitmapFont(const Baked& baked, int size) {
    Json font{{"size", size}, {"ascent", baked.line.ascent}, {"lineHeight", baked.line.height}};
    // The boxes keep the baseline as their origin here, unlike those of a distance field font.
    for (const BakedGlyph& glyph : baked.glyphs) {
        font["glyphs"].push_back({{"id", +glyph.id},
                                  {"uv", UvOf(glyph, baked.atlas)},
                                  {"box", ToJson(glyph.box)},
                                  {"advance", glyph.advance}});
    }
    return font;
}

}  // namespace

void BakeFonts(SourceArchive& archive, const std::string& sourceFolder) {
    for (auto& [file, content] : archive.files) {
        // Also passes over the .png entries that this loop adds, should it come to them.
        if (!file.ends_with(".json")) continue;
        NamingFailure(JoinPath(archive.origin, file), [&, &name = file, &bytes = content] {
            Json asset = ParseJson(DecodeText(bytes));
            if (!asset.is_object() || !asset.contains("bake")) return;
            const bool isDistanceField = asset.value("type", Json()) == "SDFFont";
            // A recipe in a file without a "type" is refused here as well.
            if (!isDistanceField && asset.value("type", Json()) != "Font")
                throw Error("only fonts can be baked");

            Recipe recipe;
            TypeOf<Recipe>();
            AuthoredReader(nullptr).Fill(recipe, asset["bake"], "bake");
            const Baked baked = Bake(recipe, isDistanceField, sourceFolder);
            // For title.json this is "title-glyphs"; the table refers to it by that name, and the
            // picture is stored with .png added.
            const std::string textureName = AssetNameOf(name) + "-glyphs";
            Json font = (isDistanceField ? DistanceFieldFont : BitmapFont)(baked, recipe.size);
            font["texture"] = {{"asset", textureName}};
            // What the file says itself stands.
            asset.erase("bake");
            // This also brings in "type", which neither writer sets. The recipe must be gone by
            // now, or it would end up in the finished asset.
            font.update(asset);
            bytes = ToBytes(ToText(font));
            archive.files[textureName + ".png"] = EncodePng(baked.atlas);
        });
    }
}

}  // namespace tarvo

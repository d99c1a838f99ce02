/*
 * Turns a string and its format into a mesh of glyph quads. Setters mark the graphic dirty;
 * FillMesh then populates generator_ for the current rectangle, and AddGlyphs scales its pixels to
 * units and shifts them onto the pixel grid. Measuring goes through layoutGenerator_ instead, so
 * it doesn't disturb the mesh's layout. When a font's texture is rebuilt, RefreshTextsOf marks the
 * texts that use it, because their texture coordinates are out of date.
 */
#include "engine/ui/text/text.h"

#include "engine/reflect/class.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"

namespace tarvo::engine {

// The setting is a template argument, so the two lambdas need no capture. Writing goes through
// SetFormat, which marks the text dirty if the value differs.
template <auto Setting>
void Text::DescribeFormat(Class<Text>& c, const char* name, const char* meaning) {
    using Data = std::remove_reference_t<decltype(TextSettings().*Setting)>;
    c.Property(
        name, [](Text& self) { return self.format_.*Setting; },
        [](Text& self, Data value) { self.SetFormat(Setting, value); }, meaning);
}

void Text::Describe(Class<Text>& c) {
    // The field reaches text_ directly, while the property of the same name runs the virtual
    // SetText and so marks the text dirty.
    c.Base<Graphic>()
        .Summary("Draws a text in its rectangle with a font, wrapped and aligned.")
        .Field("text", &Text::text_, kHidden, "the text it shows")
        .Property(
            "text", &Text::GetText,
            [](Text& self, std::optional<std::string_view> text) {
                self.SetText(text.value_or(""));
            },
            kNotAuthored, "the text it shows; nil shows nothing")
        .Property("font", &Text::GetFont, &Text::SetFont, "the font, or nil for the default one")
        .Property("pixelsPerUnit", &Text::PixelsPerUnit,
                  "the screen pixels for each of its units, which its glyphs are drawn at")
        .Property("preferredWidth", &Text::PreferredWidth,
                  "the width the whole text takes on one line, in units")
        .Property("preferredHeight", &Text::PreferredHeight,
                  "the height the text takes at the rectangle's width, in units");
    DescribeFormat<&TextSettings::fontSize>(c, "fontSize", "the size of its glyphs, in units");
    DescribeFormat<&TextSettings::fontStyle>(c, "fontStyle", "normal, bold, italic or both");
    DescribeFormat<&TextSettings::alignment>(c, "alignment",
                                             "where the text sits in the rectangle");
    DescribeFormat<&TextSettings::lineSpacing>(
        c, "lineSpacing", "the distance between lines, 1 being the font's own");
    DescribeFormat<&TextSettings::richText>(c, "supportsRichText",
                                            "whether markup such as <color> and <b> is read");
    DescribeFormat<&TextSettings::horizontalOverflow>(
        c, "horizontalOverflow", "whether lines wrap at the rectangle's width or run past it");
    DescribeFormat<&TextSettings::verticalOverflow>(
        c, "verticalOverflow", "whether lines below the rectangle are cut off or shown");
    DescribeFormat<&TextSettings::bestFit>(
        c, "bestFit", "whether the size shrinks, down to bestFitMinSize, until the text fits");
    DescribeFormat<&TextSettings::bestFitMinSize>(c, "bestFitMinSize",
                                                  "the smallest size that best fit goes down to");
    DescribeFormat<&TextSettings::bestFitMaxSize>(c, "bestFitMaxSize",
                                                  "the largest size that best fit tries");
}

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_ = text;
    AfterTextChanged();
}

std::shared_ptr<Font> Text::GetFont() const {
    if (!hasOwnFont_) return Font::Default();
    // A font of its own that is null or destroyed doesn't fall back to the default one.
    return IsAlive(format_.font) ? format_.font : nullptr;
}

void Text::SetFont(std::shared_ptr<Font> font) {
    // The flag matters when null is set first: format_.font is null already, but the default font
    // must still be switched off.
    if (hasOwnFont_ && font == format_.font) return;
    hasOwnFont_ = true;
    format_.font = std::move(font);
    SetAllDirty();
}

float Text::PixelsPerUnit() const { return OnScreen().pixelsPerUnit; }

Text::ScreenPlace Text::OnScreen() const {
    Canvas* const canvas = GetCanvas();
    return canvas ? ScreenPlace{canvas->GetCamera(), canvas->ScaleFactor()}
                  : ScreenPlace{nullptr, 1};
}

TextSettings Text::SettingsFor(Vector2 extents) const {
    TextSettings settings = format_;
    // These fields replace whatever format_ holds. The extents are in units, and the scale factor
    // tells the generator how many pixels each one takes.
    settings.font = GetFont();
    settings.color = GetColor();
    settings.extents = extents;
    settings.pivot = GetTransform().Pivot();
    settings.scaleFactor = PixelsPerUnit();
    return settings;
}

// The text's own scale is left out of the way back: one that is laid out while it is still tiny, at
// the start of an animation, would otherwise be far off once it has grown.
Vector2 Text::SnapToPixel(Vector2 point) const { return SnapToPixel(point, OnScreen()); }

Vector2 Text::SnapToPixel(Vector2 point, const ScreenPlace& place) const {
    const Vector2 onScreen =
        WorldToScreenPoint(GetTransform().TransformPoint({point, 0}), place.camera);
    // A point at (10.3, 20.8) on the screen gets a shift of (-0.3, 0.2), which at 2 pixels per
    // unit moves it by (-0.15, 0.1) units.
    const Vector2 shift = glm::round(onScreen) - onScreen;
    // The sum is finite only if both parts are, so a point with no finite place on the screen
    // stays where it is.
    return std::isfinite(shift.x + shift.y) ? point + shift / place.pixelsPerUnit : point;
}

TextGenerator& Text::LayOut() {
    generator_.Populate(text_, SettingsFor(GetTransform().GetRect().Size()));
    return generator_;
}

float Text::PreferredWidth() {
    // Lines don't wrap here, so the rectangle's size has no effect. Passing zero lets the
    // generator keep its result when the rectangle changes.
    return layoutGenerator_.PreferredWidth(text_, SettingsFor({0, 0})) / PixelsPerUnit();
}

float Text::PreferredHeight() {
    const Vector2 extents(GetTransform().GetRect().width, 0);
    // Width and height share one generator with different settings, so asking for them in turn
    // lays the text out again, though the break positions are kept.
    return layoutGenerator_.PreferredHeight(text_, SettingsFor(extents)) / PixelsPerUnit();
}

LayoutSize Text::MeasureLayout(int axis) {
    // Axis 1 uses the rectangle's width as it is now, so the width has to be settled before the
    // height is measured.
    return {.preferred = axis == 0 ? PreferredWidth() : PreferredHeight()};
}

void Text::AddGlyphs(TextGenerator& generator, MeshBuilder& mesh) const {
    // This may draw new glyphs into the font's texture, so it comes before any coordinates are
    // used.
    const std::span<const GlyphVertex> glyphs = generator.Vertices();
    if (glyphs.empty()) return;
    const ScreenPlace place = OnScreen();
    const float unitsPerPixel = 1 / place.pixelsPerUnit;
    const Vector2 first = glyphs.front().position * unitsPerPixel;
    // One shift serves all quads. Snapping them one by one would change the gaps between glyphs.
    const Vector2 shift = SnapToPixel(first, place) - first;
    std::array<Vertex, 4> quad;
    // The generator gives four corners in a row for each quad, so the quad is complete at every
    // fourth one.
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        Vertex& corner = quad[i % 4];
        corner.position = {glyphs[i].position * unitsPerPixel + shift, 0};
        corner.uv0 = {glyphs[i].uv, 0, 0};
        corner.color = glyphs[i].color;
        if (i % 4 == 3) mesh.AddQuad(quad);
    }
}

std::shared_ptr<Texture> Text::MainTexture() const {
    const std::shared_ptr<Font> font = GetFont();
    return font && IsAlive(font->GetTexture()) ? font->GetTexture() : Graphic::MainTexture();
}

void Text::FillMesh(MeshBuilder& mesh) { AddGlyphs(LayOut(), mesh); }

void Text::OnCreate() {
    // A function's static is set up once, so the first text created registers the one listener for
    // all of them.
    [[maybe_unused]] static const ListenerId listener = Font::TextureRebuilt().Add(&RefreshTextsOf);
    Graphic::OnCreate();
}

void Text::OnDestroy() {
    Graphic::OnDestroy();
    format_.font = nullptr;
    // Each generator holds a copy of its settings, font included. Populating it with default ones
    // lets go of that font.
    generator_.Populate("", {});
    layoutGenerator_.Populate("", {});
}

// An atlas changes a handful of times in a whole run, so nobody keeps a list of its texts.
void Text::RefreshTextsOf(Font& font) {
    for (const auto& object : Scene::Objects()) {
        for (const auto& component : object->Components()) {
            auto* const text = dynamic_cast<Text*>(component.get());
            if (!text || text->ignoresTextureRebuilt_ || text->GetFont().get() != &font) continue;
            // The layout isn't marked, since a new texture changes no measured size.
            text->SetVerticesDirty();
            text->SetMaterialDirty();
        }
    }
}

void Text::AfterTextChanged() {
    SetVerticesDirty();
    // The preferred size depends on the text and its format, so the layout has to measure again.
    SetLayoutDirty();
}

}  // namespace tarvo::engine

#include "engine/ui/text/text.h"

#include "engine/reflect/class.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"

namespace tarvo::engine {

template <auto Setting>
void Text::DescribeFormat(Class<Text>& c, const char* name) {
    using Data = std::remove_reference_t<decltype(TextSettings().*Setting)>;
    c.Property(
        name, [](Text& self) { return self.format_.*Setting; },
        [](Text& self, Data value) { self.SetFormat(Setting, value); });
}

void Text::Describe(Class<Text>& c) {
    c.Base<Graphic>()
        .Field("text", &Text::text_, kHidden)
        .Property(
            "text", &Text::GetText,
            [](Text& self, std::optional<std::string_view> text) {
                self.SetText(text.value_or(""));
            },
            kNotAuthored)
        .Property("font", &Text::GetFont, &Text::SetFont)
        .Property("pixelsPerUnit", &Text::PixelsPerUnit)
        .Property("preferredWidth", &Text::PreferredWidth)
        .Property("preferredHeight", &Text::PreferredHeight);
    DescribeFormat<&TextSettings::fontSize>(c, "fontSize");
    DescribeFormat<&TextSettings::fontStyle>(c, "fontStyle");
    DescribeFormat<&TextSettings::alignment>(c, "alignment");
    DescribeFormat<&TextSettings::lineSpacing>(c, "lineSpacing");
    DescribeFormat<&TextSettings::richText>(c, "supportsRichText");
    DescribeFormat<&TextSettings::horizontalOverflow>(c, "horizontalOverflow");
    DescribeFormat<&TextSettings::verticalOverflow>(c, "verticalOverflow");
    DescribeFormat<&TextSettings::bestFit>(c, "bestFit");
    DescribeFormat<&TextSettings::bestFitMinSize>(c, "bestFitMinSize");
    DescribeFormat<&TextSettings::bestFitMaxSize>(c, "bestFitMaxSize");
}

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_ = text;
    AfterTextChanged();
}

std::shared_ptr<Font> Text::GetFont() const {
    if (!hasOwnFont_) return Font::Default();
    return IsAlive(format_.font) ? format_.font : nullptr;
}

void Text::SetFont(std::shared_ptr<Font> font) {
    if (hasOwnFont_ && font == format_.font) return;
    hasOwnFont_ = true;
    format_.font = std::move(font);
    SetAllDirty();
}

float Text::PixelsPerUnit() const {
    Canvas* const canvas = GetCanvas();
    return canvas ? canvas->ScaleFactor() : 1;
}

TextSettings Text::SettingsFor(Vector2 extents) const {
    TextSettings settings = format_;
    settings.font = GetFont();
    settings.color = GetColor();
    settings.extents = extents;
    settings.pivot = GetTransform().Pivot();
    settings.scaleFactor = PixelsPerUnit();
    return settings;
}

// The text's own scale is left out of the way back: one that is laid out while it is still tiny, at
// the start of an animation, would otherwise be far off once it has grown.
Vector2 Text::SnapToPixel(Vector2 point) const {
    Canvas* const canvas = GetCanvas();
    const Vector2 onScreen = WorldToScreenPoint(GetTransform().TransformPoint({point, 0}),
                                                canvas ? canvas->GetCamera() : nullptr);
    const Vector2 shift = glm::round(onScreen) - onScreen;
    return std::isfinite(shift.x + shift.y) ? point + shift / PixelsPerUnit() : point;
}

TextGenerator& Text::LayOut() {
    generator_.Populate(text_, SettingsFor(GetTransform().GetRect().Size()));
    return generator_;
}

float Text::PreferredWidth() {
    return layoutGenerator_.PreferredWidth(text_, SettingsFor({0, 0})) / PixelsPerUnit();
}

float Text::PreferredHeight() {
    const Vector2 extents(GetTransform().GetRect().width, 0);
    return layoutGenerator_.PreferredHeight(text_, SettingsFor(extents)) / PixelsPerUnit();
}

LayoutSize Text::MeasureLayout(int axis) {
    return {.preferred = axis == 0 ? PreferredWidth() : PreferredHeight()};
}

void Text::AddGlyphs(TextGenerator& generator, MeshBuilder& mesh) const {
    const std::span<const GlyphVertex> glyphs = generator.Vertices();
    if (glyphs.empty()) return;
    const float unitsPerPixel = 1 / PixelsPerUnit();
    const Vector2 first = glyphs.front().position * unitsPerPixel;
    const Vector2 shift = SnapToPixel(first) - first;
    std::array<Vertex, 4> quad;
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
    [[maybe_unused]] static const ListenerId listener = Font::TextureRebuilt().Add(&RefreshTextsOf);
    Graphic::OnCreate();
}

void Text::OnDestroy() {
    Graphic::OnDestroy();
    format_.font = nullptr;
    generator_.Populate("", {});
    layoutGenerator_.Populate("", {});
}

// An atlas changes a handful of times in a whole run, so nobody keeps a list of its texts.
void Text::RefreshTextsOf(Font& font) {
    for (const auto& object : Scene::Objects()) {
        for (const auto& component : object->Components()) {
            auto* const text = dynamic_cast<Text*>(component.get());
            if (!text || text->ignoresTextureRebuilt_ || text->GetFont().get() != &font) continue;
            text->SetVerticesDirty();
            text->SetMaterialDirty();
        }
    }
}

void Text::AfterTextChanged() {
    SetVerticesDirty();
    SetLayoutDirty();
}

}  // namespace tarvo::engine

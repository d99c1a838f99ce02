// A graphic that shows text in its rectangle. Its glyphs are drawn for the canvas's scale and put
// on the screen's pixel grid, so that they are crisp on every phone.
#pragma once

#include <utility>

#include "engine/ui/graphic.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/text/text_generator.h"

namespace tarvo::engine {

class Text : public Graphic, public ILayoutSource {
public:
    static void Describe(Class<Text>& c);

    const std::string& GetText() const { return text_; }
    virtual void SetText(std::string_view text);

    // The default font until another is set; null once that is none or has been destroyed.
    std::shared_ptr<Font> GetFont() const;
    void SetFont(std::shared_ptr<Font> font);

    // The font size and style, alignment, line spacing, overflow modes, rich text and best fit.
    // The other settings are filled in by SettingsFor.
    const TextSettings& Format() const { return format_; }
    // `SetFormat(&TextSettings::fontSize, 30)`
    template <class T>
    void SetFormat(T TextSettings::*setting, std::type_identity_t<T> value) {
        if (std::exchange(format_.*setting, value) != value) AfterTextChanged();
    }

    float PixelsPerUnit() const;
    // For laying out any text as this one would be, in a rectangle of that size.
    virtual TextSettings SettingsFor(Vector2 extents) const;
    // The point, moved by less than a pixel onto a corner of the screen's pixels.
    Vector2 SnapToPixel(Vector2 point) const;

    // The generator of the mesh, as it was last populated.
    TextGenerator& Generator() { return generator_; }
    // The same, populated with the text for the rectangle as they are now.
    TextGenerator& LayOut();
    // For measuring, which must leave the mesh's generator alone.
    TextGenerator& LayoutGenerator() { return layoutGenerator_; }

    // On one line, and at the rectangle's width. In the rectangle's units.
    virtual float PreferredWidth();
    virtual float PreferredHeight();
    LayoutSize MeasureLayout(int axis) override;

    // Adds a generator's quads, in the rectangle's units and with the first corner on a pixel.
    void AddGlyphs(TextGenerator& generator, MeshBuilder& mesh) const;

    std::shared_ptr<Texture> MainTexture() const override;
    void FillMesh(MeshBuilder& mesh) override;
    void OnCreate() override;
    void OnDestroy() override;

protected:
    // A subclass may swap it for the length of a mesh fill without making anything dirty.
    std::string text_;
    // While it is set, a change of the font's texture leaves this text alone: for a mesh fill that
    // asks for its glyphs after any such change, and so is up to date with it.
    bool ignoresTextureRebuilt_ = false;

private:
    // Where the text meets the screen. Finding its canvas walks up the hierarchy, so a mesh looks
    // once.
    struct ScreenPlace {
        const Camera* camera;
        float pixelsPerUnit;
    };
    ScreenPlace OnScreen() const;
    Vector2 SnapToPixel(Vector2 point, const ScreenPlace& place) const;

    template <auto Setting>
    static void DescribeFormat(Class<Text>& c, const char* name, const char* meaning);
    static void RefreshTextsOf(Font& font);

    void AfterTextChanged();

    TextSettings format_;
    bool hasOwnFont_ = false;
    TextGenerator generator_;
    TextGenerator layoutGenerator_;
};

}  // namespace tarvo::engine

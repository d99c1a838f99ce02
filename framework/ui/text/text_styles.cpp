/*
 * Copies the look of presets placed in a scene onto texts, which callers choose by number. The
 * manager's static functions take the current manager, look the id up through one bounds-checked
 * helper, let the preset write its settings into the text and, for a style, record the id.
 * Settings are read at the moment of applying, so a later change to a preset reaches a text only
 * when it is applied again. Style and colour presets write separate settings, so either can be
 * applied first.
 */
#include "framework/ui/text/text_styles.h"

#include <fmt/core.h>

#include "engine/reflect/class.h"

namespace tarvo {
namespace {

// The range is checked before the list is indexed. With three entries, ids 1 and 2 can give a
// preset, while -1, 0 and 3 give null, as does a place whose reference is empty.
template <class Preset>
const Preset* PresetAt(const std::vector<Ref<Preset>>& presets, int id) {
    return id > 0 && id < std::ssize(presets) ? presets[id].Get() : nullptr;
}

}  // namespace

void TTextStyle::Describe(Class<TTextStyle>& c) {
    c.Base<TText>()
        .Summary(
            "A text that serves as a style preset: its fonts, size, outline and shadow, never its "
            "colour, are copied to other texts.")
        .Field("isApplyColor", &TTextStyle::isApplyColor, "carried by content; it has no effect")
        .Method("ApplyStyle", &TTextStyle::ApplyStyle,
                "copies its shadow, outline, font, distance-field font, font style and size to a "
                "text");
}

void TTextStyle::ApplyStyle(TText& t) const {
    t.isShadow = isShadow;
    t.shadowDistance = shadowDistance;
    t.shadowColor = shadowColor;
    t.isOutLine = isOutLine;
    t.outLineDistance = outLineDistance;
    t.outLineColor = outLineColor;
    t.SetFont(GetFont());
    // Until the text is next set, whether it draws from this font still rests on the coverage
    // check made before the change.
    t.SetSdfFont(SdfFont());
    t.SetFormat(&TextSettings::fontStyle, Format().fontStyle);
    t.SetFormat(&TextSettings::fontSize, Format().fontSize);
    // Shadow and outline are plain fields, and writing them marks nothing for a rebuild.
    t.SetAllDirty();
}

void TTextStyleColor::Describe(Class<TTextStyleColor>& c) {
    c.Base<Component>()
        .Summary("A colour preset for texts: one colour, or a gradient.")
        .Field("colorType", &TTextStyleColor::colorType, "one colour, or a vertical gradient")
        .Field("color", &TTextStyleColor::color, "the text's colour")
        .Field("gradientTopColor", &TTextStyleColor::gradientTopColor,
               "the gradient's colour at the top")
        .Field("gradientBottomColor", &TTextStyleColor::gradientBottomColor,
               "the gradient's colour at the bottom")
        .Method("ApplyStyle", &TTextStyleColor::ApplyStyle,
                "gives a text its colour type, colour and gradient colours");
}

// The gradient colours are copied for a single-colour preset too, where they lie idle. For a
// gradient, the dynamic font's pass multiplies both ends by the alpha of the plain colour, so an
// alpha of 0.5 halves theirs.
void TTextStyleColor::ApplyStyle(TText& t) const {
    t.colorType = colorType;
    t.SetColor(color);
    t.gradientTopColor = gradientTopColor;
    t.gradientBottomColor = gradientBottomColor;
    t.SetAllDirty();
}

void TTextStyleManager::Describe(Class<TTextStyleManager>& c) {
    c.Base<Component>()
        .Summary(
            "The scene's lists of style and colour presets, which scripts and buttons apply to "
            "any text by id, the 0-based place in a list. An id without a preset is logged and "
            "changes nothing; without a manager nothing happens.")
        .StaticProperty("instance", &Instance, "the manager created last, or nil")
        .Field("styles", &TTextStyleManager::styles,
               "the style presets by id from 0, of which id 0 is never used (in a Lua table, id "
               "n is at n + 1)")
        .Field("colors", &TTextStyleManager::colors,
               "the colour presets by id from 0, of which id 0 is never used (in a Lua table, id "
               "n is at n + 1)")
        .Static("SetStyle", &SetStyle,
                "applies the style preset of an id to a text (id, text) and sets its fontStyleID")
        .Static("SetColor", &SetColor,
                "applies the colour preset of an id to a text (id, text); its colorStyleID is "
                "not changed")
        .Static("GetColor", &GetColor,
                "the colour of the colour preset of an id, or white without one")
        .Static("GetStyleColor", &GetColor, "the same as GetColor");
}

void TTextStyleManager::SetStyle(int id, TText& com) {
    if (!_instance) return;
    const TTextStyle* const style = PresetAt(_instance->styles, id);
    if (!style)
        return Log::Message(fmt::format("没有这个Text Style {}了，请修改代码重新设置。", id));
    style->ApplyStyle(com);
    // Reached only after a preset was applied, so a failed lookup keeps the former style's id.
    com.fontStyleID = id;
}

void TTextStyleManager::SetColor(int id, TText& com) {
    if (!_instance) return;
    const TTextStyleColor* const preset = PresetAt(_instance->colors, id);
    if (!preset)
        return Log::Error(fmt::format("没有这个Color Style {}了，请修改代码重新设置。", id));
    preset->ApplyStyle(com);
}

// A gradient preset also answers with its plain colour, not with either end of the gradient.
Color TTextStyleManager::GetColor(int id) {
    if (!_instance) return Color::White();
    if (const TTextStyleColor* preset = PresetAt(_instance->colors, id)) return preset->color;
    Log::Message(fmt::format("没有这个Color Style {}了", id));
    return Color::White();
}

}  // namespace tarvo

#include "framework/ui/text/text_styles.h"

#include <fmt/core.h>

#include "engine/reflect/class.h"

namespace tarvo {
namespace {

template <class Preset>
const Preset* PresetAt(const std::vector<Ref<Preset>>& presets, int id) {
    return id > 0 && id < std::ssize(presets) ? presets[id].Get() : nullptr;
}

}  // namespace

void TTextStyle::Describe(Class<TTextStyle>& c) {
    c.Base<TText>()
        .Field("isApplyColor", &TTextStyle::isApplyColor)
        .Method("ApplyStyle", &TTextStyle::ApplyStyle);
}

void TTextStyle::ApplyStyle(TText& t) const {
    t.isShadow = isShadow;
    t.shadowDistance = shadowDistance;
    t.shadowColor = shadowColor;
    t.isOutLine = isOutLine;
    t.outLineDistance = outLineDistance;
    t.outLineColor = outLineColor;
    t.SetFont(GetFont());
    t.SetSdfFont(SdfFont());
    t.SetFormat(&TextSettings::fontStyle, Format().fontStyle);
    t.SetFormat(&TextSettings::fontSize, Format().fontSize);
    t.SetAllDirty();
}

void TTextStyleColor::Describe(Class<TTextStyleColor>& c) {
    c.Base<Component>()
        .Field("colorType", &TTextStyleColor::colorType)
        .Field("color", &TTextStyleColor::color)
        .Field("gradientTopColor", &TTextStyleColor::gradientTopColor)
        .Field("gradientBottomColor", &TTextStyleColor::gradientBottomColor)
        .Method("ApplyStyle", &TTextStyleColor::ApplyStyle);
}

void TTextStyleColor::ApplyStyle(TText& t) const {
    t.colorType = colorType;
    t.SetColor(color);
    t.gradientTopColor = gradientTopColor;
    t.gradientBottomColor = gradientBottomColor;
    t.SetAllDirty();
}

void TTextStyleManager::Describe(Class<TTextStyleManager>& c) {
    c.Base<Component>()
        .StaticProperty("instance", &Instance)
        .Field("styles", &TTextStyleManager::styles)
        .Field("colors", &TTextStyleManager::colors)
        .Static("SetStyle", &SetStyle)
        .Static("SetColor", &SetColor)
        .Static("GetColor", &GetColor)
        .Static("GetStyleColor", &GetColor);
}

void TTextStyleManager::SetStyle(int id, TText& com) {
    if (!_instance) return;
    const TTextStyle* const style = PresetAt(_instance->styles, id);
    if (!style)
        return Log::Message(fmt::format("没有这个Text Style {}了，请修改代码重新设置。", id));
    style->ApplyStyle(com);
    com.fontStyleID = id;
}

void TTextStyleManager::SetColor(int id, TText& com) {
    if (!_instance) return;
    const TTextStyleColor* const preset = PresetAt(_instance->colors, id);
    if (!preset)
        return Log::Error(fmt::format("没有这个Color Style {}了，请修改代码重新设置。", id));
    preset->ApplyStyle(com);
}

Color TTextStyleManager::GetColor(int id) {
    if (!_instance) return Color::White();
    if (const TTextStyleColor* preset = PresetAt(_instance->colors, id)) return preset->color;
    Log::Message(fmt::format("没有这个Color Style {}了", id));
    return Color::White();
}

}  // namespace tarvo

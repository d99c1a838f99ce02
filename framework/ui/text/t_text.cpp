#include "framework/ui/text/t_text.h"

#include <algorithm>

#include "engine/base/composite_format.h"
#include "engine/reflect/class.h"
#include "engine/ui/text/arabic_shaper.h"

namespace tarvo {

void Describe(Enum<TTextColorType>& e) { e.Values({"Single", "Gradient"}); }

// A field whose change shows at once.
template <auto Field>
void TText::DescribeLook(Class<TText>& c, const char* name) {
    using Data = std::remove_reference_t<decltype(std::declval<TText&>().*Field)>;
    const auto set = [](TText& self, Data value) {
        if (std::exchange(self.*Field, value) != value) self.SetVerticesDirty();
    };
    c.Property(
        name, [](TText& self) { return self.*Field; }, set, kOutlivesObject);
}

void TText::Describe(Class<TText>& c) {
    const auto setForceDynamic = [](TText& self, bool force) {
        self.forceDynamic = force;
        self.AfterFontChoice();
    };
    c.Base<Text>()
        .Callback("getValueFunc", &getValueFunc)
        .Field("isArabic", &isArabic)
        .Field("isUseMultiLanguage", &TText::isUseMultiLanguage)
        .Field("languageKey", &TText::languageKey)
        .Field("fontStyleID", &TText::fontStyleID)
        .Field("colorStyleID", &TText::colorStyleID)
        .Field("isShaped", &TText::isShaped_, kHidden)
        .Property("sdfFont", &TText::SdfFont, &TText::SetSdfFont)
        .Property(
            "forceDynamic", [](TText& self) { return self.forceDynamic; }, setForceDynamic)
        .Property("VisibleLines", &TText::VisibleLines, kOutlivesObject)
        .Method("ChangeGray", &TText::ChangeGray)
        .Method("SetLocalLanguage", &TText::SetLocalLanguage)
        .Method("TweenInt", &TText::TweenInt)
        .Method("TweenIntWithFormat", &TText::TweenIntWithFormat)
        .Method("ApplyLine", &TText::ApplyLine)
        .Method("GetTextHeight", &TText::GetTextHeight)
        .Method("GetTextSize", &TText::GetTextSize);
    DescribeLook<&TText::colorType>(c, "colorType");
    DescribeLook<&TText::gradientTopColor>(c, "gradientTopColor");
    DescribeLook<&TText::gradientBottomColor>(c, "gradientBottomColor");
    DescribeLook<&TText::isUnderLine>(c, "isUnderLine");
    DescribeLook<&TText::isStrickLine>(c, "isStrickLine");
    DescribeLook<&TText::strickLineColor>(c, "strickLineColor");
    DescribeLook<&TText::isTailCut>(c, "isTailCut");
    DescribeLook<&TText::isWrapTailCut>(c, "isWrapTailCut");
    DescribeLook<&TText::isShadow>(c, "isShadow");
    DescribeLook<&TText::shadowDistance>(c, "shadowDistance");
    DescribeLook<&TText::shadowColor>(c, "shadowColor");
    DescribeLook<&TText::isOutLine>(c, "isOutLine");
    DescribeLook<&TText::outLineDistance>(c, "outLineDistance");
    DescribeLook<&TText::outLineColor>(c, "outLineColor");
    DescribeLook<&TText::isRevert>(c, "isRevert");
    DescribeLook<&TText::xGap>(c, "xGap");
}

void TText::OnCreate() {
    Text::OnCreate();
    UpdateSDFText(text_);
    AfterFontChoice();
}

void TText::SetText(std::string_view value) {
    tweenCor.Stop();
    if (value != text_) UpdateSDFText(value);
    if (std::exchange(isShaped_, ShapesText()) != ShapesText()) SetVerticesDirty();
    isShaped_ ? Text::SetText(ShapeArabic(value)) : Text::SetText(value);
}

void TText::SetLocalLanguage() {
    if (!isUseMultiLanguage || languageKey.value_or("").empty() || !getValueFunc) return;
    SetText(getValueFunc(*languageKey).value_or(""));
}

void TText::TweenIntWithFormat(const std::string& format, int from, int to, float duration) {
    // A format that is malformed is the caller's error, not the routine's.
    FormatComposite(format, {from});
    tweenCor.Stop();
    tweenCor = StartRoutine(YieldTweenInt(format, from, to, duration));
}

Routine TText::YieldTweenInt(std::string format, int from, int to, float duration) {
    const double start = Time::Now();
    isShaped_ = false;
    for (;;) {
        const float f =
            duration > 0 ? Clamp01(static_cast<float>(Time::Now() - start) / duration) : 1;
        // A float cannot hold every integer, and the count must end on its very number.
        const int shown =
            f == 1 ? to
                   : RoundToInt(f * static_cast<float>(to) + (1 - f) * static_cast<float>(from));
        Text::SetText(FormatComposite(format, {shown}));
        if (f == 1) co_return;
        co_await EndOfFrame{};
    }
}

float TText::GetTextHeight(std::string_view text) {
    const Vector2 extents(GetTransform().GetRect().width, 0);
    return LayoutGenerator().PreferredHeight(text, SettingsFor(extents)) / PixelsPerUnit();
}

Vector2 TText::GetTextSize(std::string_view text, float maxWidth, float minHeight) {
    TextSettings settings = SettingsFor({maxWidth, 0});
    settings.horizontalOverflow = HorizontalOverflow::Wrap;
    const float width = LayoutGenerator().PreferredWidth(text, settings) / PixelsPerUnit();
    const float height = LayoutGenerator().PreferredHeight(text, settings) / PixelsPerUnit();
    return {std::min(width, maxWidth), std::max(height, minHeight)};
}

float TText::PreferredWidth() {
    return DrawsFromSDF() ? sdfFont->GetPreferredSize(text_, GetSDFGenrateInfo()).x
                          : Text::PreferredWidth();
}

float TText::PreferredHeight() {
    return DrawsFromSDF() ? sdfFont->GetPreferredSize(text_, GetSDFGenrateInfo()).y
                          : Text::PreferredHeight();
}

void TText::SetSdfFont(std::shared_ptr<SDFFont> font) {
    if (std::exchange(sdfFont, font) != font) AfterFontChoice();
}

void TText::UpdateSDFText(std::string_view candidate) {
    if (!IsSDF()) return;
    const bool ok = sdfFont->CheckCouldSDF(candidate);
    if (std::exchange(canSDF, ok) != ok) AfterFontChoice();
}

// Under a mask the special material is the one that draws, so it must always have the right shader.
void TText::AfterFontChoice() {
    if (!IsCreated()) return;
    ctrl.SetSDF(DrawsFromSDF());
    SetAllDirty();
}

SDFGenerateInfo TText::GetSDFGenrateInfo() const {
    const bool isGradient = colorType == TTextColorType::Gradient;
    return {.rect = GetTransform().GetRect(),
            .fontSize = Format().fontSize,
            .anchor = Format().alignment,
            .hWrap = Format().horizontalOverflow == HorizontalOverflow::Wrap,
            .lineSpace = Format().lineSpacing,
            .top = isGradient ? gradientTopColor : GetColor(),
            .bottom = isGradient ? gradientBottomColor : GetColor(),
            .outColor = outLineColor,
            .isOutLine = isOutLine,
            .outLineSize = outLineDistance.x,
            .shadowColor = shadowColor,
            .isShadow = isShadow,
            .shadowSize = shadowDistance,
            .itatic = IsItalic(Format().fontStyle)};
}

std::shared_ptr<Material> TText::GetMaterial() const {
    if (std::shared_ptr<Material> assigned = AssignedMaterial()) return assigned;
    return ctrl.MaterialOr(DrawsFromSDF() ? TEffectUtils::DefaultSDFGraphicMaterial()
                                          : TEffectUtils::DefaultGraphicMaterial());
}

std::shared_ptr<Texture> TText::MainTexture() const {
    return DrawsFromSDF() ? sdfFont->texture : Text::MainTexture();
}

TextSettings TText::SettingsFor(Vector2 extents) const {
    TextSettings settings = Text::SettingsFor(extents);
    settings.forMirroring = isShaped_;
    return settings;
}

// The mirror comes last, so that it takes the ellipsis and the bars along.
void TText::FillMesh(MeshBuilder& vh) {
    DrawsFromSDF() ? OnSDFPopulateMesh(vh) : OnAdvPopulateMesh(vh);
    if (isShaped_) OnArabicPopulateMesh(vh);
}

void TText::OnSDFPopulateMesh(MeshBuilder& vh) {
    OnArranged(vh, sdfFont->Generate(vh, text_, GetSDFGenrateInfo()));
}

void ArabicText::Describe(Class<ArabicText>& c) {
    c.Base<TText>().Field("test", &ArabicText::test, kHidden);
}

void ArabicText::OnCreate() {
    TText::OnCreate();
    SetText(test);
}

}  // namespace tarvo

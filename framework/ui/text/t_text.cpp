/*
 * Draws a text either from a distance-field font or with the dynamic font, and keeps what depends
 * on that choice in step. A new text is first tested for missing glyphs by UpdateSDFText; when the
 * answer changes, AfterFontChoice passes the choice on and marks everything dirty. Mesh, texture,
 * material and preferred size ask DrawsFromSDF at the moment they are needed, so none of them
 * holds an old answer. Whether the text is shaped as Arabic is noted when it is set, and FillMesh
 * mirrors by that note. A count runs as a routine that writes past SetText, because SetText stops
 * it.
 */
#include "framework/ui/text/t_text.h"

#include <algorithm>

#include "engine/base/composite_format.h"
#include "engine/reflect/class.h"
#include "engine/ui/text/arabic_shaper.h"

namespace tarvo {

void Describe(Enum<TTextColorType>& e) {
    e.Summary("How a text is coloured: with one colour, or with a vertical gradient between two.")
        .Values({"Single", "Gradient"});
}

// A field whose change shows at once.
template <auto Field>
void TText::DescribeLook(Class<TText>& c, const char* name, const char* meaning) {
    using Data = std::remove_reference_t<decltype(std::declval<TText&>().*Field)>;
    // Marks the mesh only when the value differs, and leaves the layout alone. C++ code that
    // writes such a field directly goes past this and must call SetVerticesDirty itself to show
    // the change.
    const auto set = [](TText& self, Data value) {
        if (std::exchange(self.*Field, value) != value) self.SetVerticesDirty();
    };
    c.Property(
        name, [](TText& self) { return self.*Field; }, set, kOutlivesObject, meaning);
}

void TText::Describe(Class<TText>& c) {
    // Unlike the look fields, this marks everything even for the same value, since material and
    // texture may change with the font.
    const auto setForceDynamic = [](TText& self, bool force) {
        self.forceDynamic = force;
        self.AfterFontChoice();
    };
    c.Base<Text>()
        .Summary(
            "The kit's text: drawn from a distance-field font when that has every character, "
            "otherwise with the dynamic font through passes that fit, cut and decorate it; it "
            "measures and counts in UTF-16 units.")
        .Callback("getValueFunc", &getValueFunc,
                  "the localisation hook of every text: asked with a key, it answers the text "
                  "(nil for none); start-up clears it")
        .Field("isArabic", &isArabic,
               "when true, every text that is set from then on, on any TText, is shaped as Arabic "
               "and drawn from right to left")
        .Field("isUseMultiLanguage", &TText::isUseMultiLanguage,
               "whether the text comes from getValueFunc with languageKey, at the start and on "
               "SetLocalLanguage")
        .Field("languageKey", &TText::languageKey, "the localisation key given to getValueFunc")
        .Field("fontStyleID", &TText::fontStyleID,
               "the id of the style preset applied last, or -1 for none")
        .Field("colorStyleID", &TText::colorStyleID,
               "the id of a colour preset, or -1 for none; applying a preset does not set it")
        .Field("isShaped", &TText::isShaped_, kHidden,
               "whether the stored text has been shaped as Arabic, and is drawn mirrored")
        .Property("sdfFont", &TText::SdfFont, &TText::SetSdfFont,
                  "the distance-field font, or nil; whether it has every character is looked at "
                  "again with the next text only")
        .Property(
            "forceDynamic", [](TText& self) { return self.forceDynamic; }, setForceDynamic,
            "true draws with the dynamic font even with an sdfFont")
        .Property("VisibleLines", &TText::VisibleLines, kOutlivesObject,
                  "how many lines the last layout with the dynamic font had")
        .Method("ChangeGray", &TText::ChangeGray,
                "switches the gray look: 1 gray, 2 the second gray look, 0 or -1 (how it starts) "
                "plain")
        .Method("SetLocalLanguage", &TText::SetLocalLanguage,
                "sets the text that getValueFunc gives for languageKey, when isUseMultiLanguage "
                "is on and both are set")
        .Method("TweenInt", &TText::TweenInt,
                "counts the text from one integer to another over a time in game seconds (from, "
                "to, duration), a whole number each frame; setting the text stops it")
        .Method("TweenIntWithFormat", &TText::TweenIntWithFormat,
                "counts as TweenInt does (format, from, to, duration), showing the number in a "
                "format's {0}, such as \"{0:N0} gold\"")
        .Method("ApplyLine", &TText::ApplyLine,
                "adds a bar to each line of a mesh being built (mesh, hdelta, color, sizeDelta): "
                "its top hdelta of the way down the line's glyphs (1 under them, 0.4 through "
                "them), sizeDelta underscores thick")
        .Method("GetTextHeight", &TText::GetTextHeight,
                "the height that a text would take at the rectangle's width, in units, measured "
                "with the dynamic font")
        .Method("GetTextSize", &TText::GetTextSize,
                "the size that a text would take (text, maxWidth, minHeight) wrapped at maxWidth, "
                "in units, no wider than maxWidth and no lower than minHeight; measured with the "
                "dynamic font");
    DescribeLook<&TText::colorType>(c, "colorType",
                                    "one colour, or a vertical gradient from gradientTopColor to "
                                    "gradientBottomColor");
    DescribeLook<&TText::gradientTopColor>(c, "gradientTopColor",
                                           "the gradient's colour at the top");
    DescribeLook<&TText::gradientBottomColor>(c, "gradientBottomColor",
                                              "the gradient's colour at the bottom");
    DescribeLook<&TText::isUnderLine>(
        c, "isUnderLine", "draws a bar under each line, in the text's colour (dynamic font only)");
    DescribeLook<&TText::isStrickLine>(
        c, "isStrickLine", "draws a bar through each line, in strickLineColor (dynamic font only)");
    DescribeLook<&TText::strickLineColor>(c, "strickLineColor", "the colour of the strike line");
    DescribeLook<&TText::isTailCut>(
        c, "isTailCut", "ends a one-line text that does not fit in \"...\" (dynamic font only)");
    DescribeLook<&TText::isWrapTailCut>(
        c, "isWrapTailCut",
        "ends the last line shown in \"...\" when a text of several lines does not fit; "
        "ignored while isTailCut is on (dynamic font only)");
    DescribeLook<&TText::isShadow>(
        c, "isShadow", "draws a copy underneath, moved by shadowDistance, in shadowColor");
    DescribeLook<&TText::shadowDistance>(c, "shadowDistance",
                                         "how far the shadow lies, in units: x right, y up");
    DescribeLook<&TText::shadowColor>(c, "shadowColor", "the colour of the shadow");
    DescribeLook<&TText::isOutLine>(c, "isOutLine",
                                    "draws an outline round the glyphs, outLineDistance.x wide, in "
                                    "outLineColor");
    DescribeLook<&TText::outLineDistance>(
        c, "outLineDistance",
        "x is the outline's width in units (whole ones with the dynamic font); y is not used");
    DescribeLook<&TText::outLineColor>(c, "outLineColor", "the colour of the outline");
    DescribeLook<&TText::isRevert>(
        c, "isRevert",
        "for a character a line: the lines below the rectangle go on in further columns, each "
        "xGap further left (dynamic font only)");
    DescribeLook<&TText::xGap>(
        c, "xGap",
        "how far each column of isRevert lies left of the one before, in units; "
        "negative goes right");
}

void TText::OnCreate() {
    Text::OnCreate();
    // The text may be there without ever having passed through SetText, so its characters are
    // tested here.
    UpdateSDFText(text_);
    // Called in any case, as UpdateSDFText calls it only when its answer changes, and ctrl must
    // learn the first choice too.
    AfterFontChoice();
}

void TText::SetText(std::string_view value) {
    // First of all, or the next frame of a running count would overwrite the new text.
    tweenCor.Stop();
    if (value != text_) UpdateSDFText(value);
    // Mirroring depends on the flag and not on the characters, so the mesh is redone even when the
    // same text is set again after isArabic has changed.
    if (std::exchange(isShaped_, ShapesText()) != ShapesText()) SetVerticesDirty();
    isShaped_ ? Text::SetText(ShapeArabic(value)) : Text::SetText(value);
}

void TText::SetLocalLanguage() {
    // Without the switch, a key and the hook, the text stays as it is. When the hook has no answer
    // for the key, the text becomes empty.
    if (!isUseMultiLanguage || languageKey.value_or("").empty() || !getValueFunc) return;
    SetText(getValueFunc(*languageKey).value_or(""));
}

void TText::TweenIntWithFormat(const std::string& format, int from, int to, float duration) {
    // Comes before the trial below, so a malformed format ends the old count without starting a
    // new one.
    tweenCor.Stop();
    // A format that is malformed is the caller's error, not the routine's.
    FormatComposite(format, {from});
    tweenCor = StartRoutine(YieldTweenInt(format, from, to, duration));
}

// The format is taken by value because the routine outlives the call that passed it.
Routine TText::YieldTweenInt(std::string format, int from, int to, float duration) {
    const double start = Time::Now();
    // The number is not shaped, so its mesh must not be mirrored.
    isShaped_ = false;
    for (;;) {
        const float f =
            duration > 0 ? Clamp01(static_cast<float>(Time::Now() - start) / duration) : 1;
        // A float cannot hold every integer, and the count must end on its very number.
        const int shown =
            f == 1 ? to
                   : RoundToInt(f * static_cast<float>(to) + (1 - f) * static_cast<float>(from));
        // Goes to the base class, as TText::SetText would stop this very routine.
        Text::SetText(FormatComposite(format, {shown}));
        if (f == 1) co_return;
        co_await EndOfFrame{};
    }
}

float TText::GetTextHeight(std::string_view text) {
    const Vector2 extents(GetTransform().GetRect().width, 0);
    // The generator's answer is divided down to units: 300 at 2 pixels to a unit are 150.
    return LayoutGenerator().PreferredHeight(text, SettingsFor(extents)) / PixelsPerUnit();
}

Vector2 TText::GetTextSize(std::string_view text, float maxWidth, float minHeight) {
    TextSettings settings = SettingsFor({maxWidth, 0});
    // Forced for measuring, whatever the text itself is set to, on a copy of its settings.
    settings.horizontalOverflow = HorizontalOverflow::Wrap;
    const float width = LayoutGenerator().PreferredWidth(text, settings) / PixelsPerUnit();
    const float height = LayoutGenerator().PreferredHeight(text, settings) / PixelsPerUnit();
    // A text that measures 320 by 30, asked with 200 and 40, gives 200 by 40.
    return {std::min(width, maxWidth), std::max(height, minHeight)};
}

float TText::PreferredWidth() {
    // Makes the same choice as FillMesh, so that the layout reserves the size of the font that
    // draws.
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
    // One missing glyph is enough to turn the whole text over to the dynamic font. The candidate
    // is passed in because SetText asks before the text is stored.
    const bool ok = sdfFont->CheckCouldSDF(candidate);
    if (std::exchange(canSDF, ok) != ok) AfterFontChoice();
}

// Under a mask the special material is the one that draws, so it must always have the right shader.
void TText::AfterFontChoice() {
    // Before creation there is nothing to pass on; OnCreate catches up.
    if (!IsCreated()) return;
    ctrl.SetSDF(DrawsFromSDF());
    SetAllDirty();
}

SDFGenerateInfo TText::GetSDFGenrateInfo() const {
    // A single colour is a gradient between two equal colours, so the font needs no case of its
    // own.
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
    // The default has to suit the font, since a distance-field atlas needs a shader that reads
    // distances.
    return ctrl.MaterialOr(DrawsFromSDF() ? TEffectUtils::DefaultSDFGraphicMaterial()
                                          : TEffectUtils::DefaultGraphicMaterial());
}

std::shared_ptr<Texture> TText::MainTexture() const {
    // The quads' texture coordinates refer to this atlas when the distance-field font made them,
    // so both must follow one choice.
    return DrawsFromSDF() ? sdfFont->texture : Text::MainTexture();
}

TextSettings TText::SettingsFor(Vector2 extents) const {
    TextSettings settings = Text::SettingsFor(extents);
    // Taken from the flag that FillMesh mirrors by, so that the generator is told of the mirror
    // exactly when it comes.
    settings.forMirroring = isShaped_;
    return settings;
}

// The mirror comes last, so that it takes the ellipsis and the bars along.
void TText::FillMesh(MeshBuilder& vh) {
    DrawsFromSDF() ? OnSDFPopulateMesh(vh) : OnAdvPopulateMesh(vh);
    if (isShaped_) OnArabicPopulateMesh(vh);
}

void TText::OnSDFPopulateMesh(MeshBuilder& vh) {
    // Generate runs first, being the argument, so OnArranged finds a finished but still unmirrored
    // mesh and the number of units in a layer.
    OnArranged(vh, sdfFont->Generate(vh, text_, GetSDFGenrateInfo()));
}

void ArabicText::Describe(Class<ArabicText>& c) {
    c.Base<TText>()
        .Summary("A text that is always shaped as Arabic and drawn from right to left.")
        .Field("test", &ArabicText::test, kHidden, "the text it shows when it is created");
}

void ArabicText::OnCreate() {
    TText::OnCreate();
    // Comes after the base has been created, and replaces whatever text the object came with, even
    // when test is empty.
    SetText(test);
}

}  // namespace tarvo

// The kit's text. It draws from a distance-field font if it has one that covers the text; otherwise
// with the dynamic font, through a chain of passes (text_passes.cpp) that fit, cut and decorate it.
#pragma once

#include "engine/ui/text/text.h"
#include "framework/ui/graphics/vantu_controller.h"
#include "framework/ui/text/sdf_font.h"

namespace tarvo {

enum class TTextColorType { Single, Gradient };
void Describe(Enum<TTextColorType>& e);

class TText : public Controlled<Text>, public IGrayable {
public:
    static void Describe(Class<TText>& c);

    // Gives the text for a localisation key. Start-up clears it.
    static inline Callback<std::optional<std::string>(const std::string&)> getValueFunc;
    // Every text that is set from then on is shaped, and drawn from right to left.
    static inline bool isArabic = false;

    // Stops a count-up.
    void SetText(std::string_view value) override;
    // Asks the localisation hook, if the text uses one. Also runs at the start.
    void SetLocalLanguage();

    // Counts from one number to another, on the game clock. The number is the format's "{0}".
    void TweenInt(int from, int to, float duration) {
        TweenIntWithFormat("{0}", from, to, duration);
    }
    void TweenIntWithFormat(const std::string& format, int from, int to, float duration);

    // These measure any text with the dynamic font: at the rectangle's width, or at `maxWidth`.
    float GetTextHeight(std::string_view text);
    virtual Vector2 GetTextSize(std::string_view text, float maxWidth, float minHeight);
    float PreferredWidth() override;
    float PreferredHeight() override;
    // Of the last layout with the dynamic font.
    int VisibleLines() const { return visibleLines_; }

    // Whether the font covers the text is looked at again with the next text only.
    void SetSdfFont(std::shared_ptr<SDFFont> font);
    const std::shared_ptr<SDFFont>& SdfFont() const { return sdfFont; }
    bool DrawsFromSDF() const { return IsSDF() && canSDF; }

    // Adds a bar to each line, its top `hdelta` of the way down the line's glyphs and `sizeDelta`
    // underscores thick.
    void ApplyLine(MeshBuilder& vh, float hdelta, Color color, float sizeDelta);

    void ChangeGray(int gray) final { ctrl.ChangeGray(gray); }
    std::shared_ptr<Material> GetMaterial() const override;
    std::shared_ptr<Texture> MainTexture() const override;
    TextSettings SettingsFor(Vector2 extents) const override;
    void FillMesh(MeshBuilder& vh) override;
    void OnCreate() override;
    void OnStart() override { SetLocalLanguage(); }

    TTextColorType colorType = TTextColorType::Single;
    Color gradientTopColor = Color::White();
    Color gradientBottomColor = ToColor({255, 235, 4, 255});
    bool isUnderLine = false;
    bool isStrickLine = false;
    Color strickLineColor = Color::White();
    // End in "..." where the text does not fit: on its one line, or on the last of several.
    bool isTailCut = false;
    bool isWrapTailCut = false;
    bool isShadow = false;
    Vector2 shadowDistance{1, -1};
    Color shadowColor = Color::Black();
    bool isOutLine = false;
    // Only x counts.
    Vector2 outLineDistance{1, 1};
    Color outLineColor{0.4f, 1, 0, 1};
    // For a character a line: those below the rectangle go on in a column `xGap` further left.
    bool isRevert = false;
    int xGap = 0;
    bool isUseMultiLanguage = false;
    std::optional<std::string> languageKey = "";
    // Of the presets that were applied last.
    int fontStyleID = -1;
    int colorStyleID = -1;

protected:
    virtual bool ShapesText() const { return isArabic; }
    virtual void OnSDFPopulateMesh(MeshBuilder& vh);
    virtual void OnAdvPopulateMesh(MeshBuilder& vh);
    virtual void OnArabicPopulateMesh(MeshBuilder& vh);
    // When the glyphs have their places but no decoration or mirror yet. The first `units` UTF-16
    // units of the text each own the quad of their index; the rest are not shown.
    virtual void OnArranged(const MeshBuilder& /*vh*/, int /*units*/) {}

    // Makes the distance-field font count if it has all of a text's characters.
    void UpdateSDFText(std::string_view candidate);
    // Where the mirror takes a stretch of the rectangle that begins at `x`.
    float Mirrored(float x, float width) const;

    // The stored text has been shaped, and reads correctly only when it is mirrored.
    bool isShaped_ = false;

private:
    template <auto Field>
    static void DescribeLook(Class<TText>& c, const char* name, const char* meaning);

    bool IsSDF() const { return IsAlive(sdfFont) && !forceDynamic; }
    void AfterFontChoice();
    SDFGenerateInfo GetSDFGenrateInfo() const;
    Routine YieldTweenInt(std::string format, int from, int to, float duration);

    void OnBestFitMesh(MeshBuilder& vh);
    // Lays the text out into the mesh's generator, trying the best-fit sizes where that is on.
    void UseFitSettings();
    void OnRevertMesh(MeshBuilder& vh) const;
    void OnTailCutPopulateMesh(MeshBuilder& vh);
    void OnWrapTailCutPopulateMesh(MeshBuilder& vh);
    void CollapseHiddenGlyphs(MeshBuilder& vh);
    void LayOutEllipsis(VertexList& dots);
    void CutAt(VertexList& stream, int quad, const VertexList& dots, Vector2 offset);
    void AddLineToStream(VertexList& stream, float startPosY, float minX, float maxX, Color color,
                         float heightDelta) const;

    std::shared_ptr<SDFFont> sdfFont;
    bool forceDynamic = false;
    bool canSDF = true;
    RoutineHandle tweenCor;
    int visibleLines_ = 0;
    // The quads at the mesh's start that are the text's own; and those with the ellipsis.
    int keptQuads_ = 0;
    int shownQuads_ = 0;
};

// Is shaped and mirrored whatever the process-wide mode is.
class ArabicText final : public TText {
public:
    static void Describe(Class<ArabicText>& c);

    void OnCreate() override;

private:
    bool ShapesText() const override { return true; }

    // What it shows when it is created.
    std::string test = "سّيدة";
};

}  // namespace tarvo

// Presets that a scene provides once, and that scripts and buttons apply to any text by number.
#pragma once

#include "framework/ui/text/t_text.h"

namespace tarvo {

// A text that serves as a pattern: of fonts, size, outline and shadow, never of colour.
class TTextStyle final : public TText {
public:
    static void Describe(Class<TTextStyle>& c);

    void ApplyStyle(TText& t) const;

    // Content carries it; it has no effect.
    bool isApplyColor = false;
};

class TTextStyleColor final : public Component {
public:
    static void Describe(Class<TTextStyleColor>& c);

    void ApplyStyle(TText& t) const;

    TTextColorType colorType = TTextColorType::Single;
    Color color = Color::White();
    Color gradientTopColor = Color::White();
    Color gradientBottomColor = Color::Black();
};

// An id is a place in a list, whose first entry is never used. An id without a preset is logged and
// changes nothing; without a manager nothing happens at all.
class TTextStyleManager final : public Component {
public:
    static void Describe(Class<TTextStyleManager>& c);

    // The one that was created last.
    static TTextStyleManager* Instance() { return _instance.Get(); }

    static void SetStyle(int id, TText& com);
    static void SetColor(int id, TText& com);
    // White where there is none.
    static Color GetColor(int id);

    void OnCreate() override { _instance = this; }

    std::vector<Ref<TTextStyle>> styles;
    std::vector<Ref<TTextStyleColor>> colors;

private:
    static inline Ref<TTextStyleManager> _instance;
};

}  // namespace tarvo

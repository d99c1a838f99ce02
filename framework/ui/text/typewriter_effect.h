// Reveals a text in the TText beside it, a character at a time, on the unscaled clock. It starts
// over whenever it is enabled. An empty text never finishes.
#pragma once

#include "framework/ui/text/t_text.h"

namespace tarvo {

class TypewriterEffect final : public Component {
public:
    static void Describe(Class<TypewriterEffect>& c);

    // Neither restarts the reveal. The second also sets the speed; without time it shows all at
    // once.
    void SetFullText(std::string_view text);
    void SetFullTextWithTime(std::string_view text, float time);

    void Restart();
    // If a reveal is running, hurries it, and all later ones too.
    void Finish();
    void ResetToBeginning();

    TText* Label();

    void OnEnable() override { mReset = mActive = true; }
    void OnUpdate() override;
    void OnDestroy() override { onFinish = nullptr; }

    int charsPerSecond = 15;
    // Keeps the rest in the layout, unseen, so that the shown part does not wrap anew as it grows.
    bool wholeWorld = true;
    Action<> onFinish;

private:
    // Gives whether another character was due.
    bool RevealNext(bool skipsTags);
    void SkipTag();
    std::string ShownText(bool keepsRest) const;

    Ref<TText> _mLabel;
    std::u16string mFullText;
    // The closing tag of the tag that is open where the shown part ends.
    std::u16string tempRichSymbol;
    std::size_t mCurrentOffset = 0;
    std::optional<double> mNextChar;
    bool mReset = true;
    bool mActive = false;
    bool atOnce_ = false;
    int charsPerSecondFast = 100;
    // What was shown and open at the last character; a closing tag after it changes nothing.
    std::size_t shownOffset_ = 0;
    std::u16string shownSymbol_;
};

}  // namespace tarvo

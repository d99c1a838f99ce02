// A text with a caret in it, and what keys and typing do to the two.
#pragma once

#include "engine/input/input.h"

namespace tarvo::engine {

// A password takes any character, and shows a star for each.
enum class InputContent { Any, Integer, Decimal, Password };
void Describe(Enum<InputContent>& e);

class TextEditor {
public:
    const std::string& Text() const { return text_; }
    // As it is, whatever the rules for typing. The caret goes to its end.
    void SetText(std::string_view text);
    // What is to be shown, with a unit for each unit of the text.
    std::u16string Shown() const;

    // In UTF-16 units, and never inside a pair.
    int Caret() const { return caret_; }
    void SetCaret(int caret);

    // True if the text has changed.
    bool Apply(const Keystroke& stroke);

    InputContent content = InputContent::Any;
    bool multiLine = false;
    // The most UTF-16 units that can be typed; 0 for no limit.
    int characterLimit = 0;

private:
    int Length() const { return static_cast<int>(units_.size()); }
    bool IsInsidePair(int index) const;
    int Step(int direction) const;
    bool Admits(char32_t character) const;
    void Insert(std::u16string_view typed);
    void EraseTo(int place);

    std::string text_;
    std::u16string units_;
    int caret_ = 0;
};

}  // namespace tarvo::engine

/*
 * Keeps one text in two encodings, UTF-8 for callers and UTF-16 for editing, with a caret that
 * counts UTF-16 units. Keystrokes edit the units, and the UTF-8 copy is made anew only after a
 * change. Typed characters are checked one at a time; text that is set from code is not checked.
 */
#include "engine/ui/controls/text_editor.h"

#include <algorithm>

#include "engine/base/utf.h"
#include "engine/reflect/class.h"

namespace tarvo::engine {

void Describe(Enum<InputContent>& e) {
    e.Summary(
         "What an input field takes: any text, an integer, a decimal number, or a password "
         "that shows a star for each character.")
        .Values({"Any", "Integer", "Decimal", "Password"});
}

void TextEditor::SetText(std::string_view text) {
    text_ = text;
    units_ = ToUtf16(text_);
    caret_ = Length();
}

std::u16string TextEditor::Shown() const {
    // A character of two units gets two stars, so the caret's index fits the shown text too.
    return content == InputContent::Password ? std::u16string(units_.size(), u'*') : units_;
}

void TextEditor::SetCaret(int caret) {
    caret = Clamp(caret, 0, Length());
    // Adds 1 if the place would split a surrogate pair.
    caret_ = caret + IsInsidePair(caret);
}

bool TextEditor::Apply(const Keystroke& stroke) {
    const int length = Length();
    switch (stroke.key) {
        case Key::None: Insert(ToUtf16(stroke.text)); break;
        case Key::Return: Insert(u"\n"); break;
        case Key::Backspace: EraseTo(Step(-1)); break;
        case Key::Delete: EraseTo(Step(1)); break;
        case Key::Left: caret_ = Step(-1); break;
        case Key::Right: caret_ = Step(1); break;
        case Key::Home: caret_ = 0; break;
        case Key::End: caret_ = length; break;
        default: break;
    }
    // A stroke either inserts or erases, never both, so an equal length means an unchanged text.
    // Caret moves and refused characters end here.
    if (Length() == length) return false;
    text_ = ToUtf8(units_);
    return true;
}

bool TextEditor::IsInsidePair(int index) const {
    return index > 0 && index < Length() && IsHighSurrogate(units_[index - 1]) &&
           IsLowSurrogate(units_[index]);
}

int TextEditor::Step(int direction) const {
    const int place = Clamp(caret_ + direction, 0, Length());
    // With a pair at units 1 and 2, a step right from 1 lands on 2, inside it, and goes on to 3.
    return IsInsidePair(place) ? place + direction : place;
}

bool TextEditor::Admits(char32_t character) const {
    // With a limit of 5 and 4 units present, a character that needs two is refused.
    if (characterLimit > 0 && Length() + UnitCount(character) > characterLimit) return false;
    if (content == InputContent::Any || content == InputContent::Password) {
        return character >= ' ' || (character == '\n' && multiLine);
    }
    // Nothing may go before a leading minus, be it a digit or a second minus.
    if (caret_ == 0 && units_.starts_with(u'-')) return false;
    if (character == '-') return caret_ == 0;
    if (character == '.')
        return content == InputContent::Decimal && units_.find('.') == units_.npos;
    return character >= '0' && character <= '9';
}

void TextEditor::Insert(std::u16string_view typed) {
    while (!typed.empty()) {
        const char32_t character = FirstCharacter(typed);
        const int count = UnitCount(character);
        // A refused character is skipped and the rest goes on: "1a2" typed into an empty integer
        // field gives "12".
        if (Admits(character)) {
            units_.insert(caret_, typed.substr(0, count));
            caret_ += count;
        }
        typed.remove_prefix(count);
    }
}

void TextEditor::EraseTo(int place) {
    units_.erase(std::min(caret_, place), std::abs(place - caret_));
    caret_ = std::min(caret_, place);
}

}  // namespace tarvo::engine

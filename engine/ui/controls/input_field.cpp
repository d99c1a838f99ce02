/*
 * Edits a text through a TextEditor and shows the stretch of it around the caret. OnUpdate passes
 * keystrokes to Handle, which applies them and calls Refresh; that lays out the whole text in
 * whole_, moves shownFrom_ and gives the label the part in view. Editing follows the selection,
 * and BeginEditing and EndEditing return early when the events they cause call them again. Caret
 * positions count UTF-16 units of the whole text, while the label knows only its part, so
 * shownFrom_ is added or taken off between the two.
 */
#include "engine/ui/controls/input_field.h"

#include <algorithm>

#include "engine/base/utf.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "engine/ui/controls/plain_parts.h"
#include "engine/ui/watched_field.h"

namespace tarvo::engine {
namespace {

constexpr float kCaretWidth = 2;
constexpr double kBlinkSeconds = 1;

}  // namespace

template <auto Rule>
void InputField::DescribeRule(Class<InputField>& c, const char* name, const char* meaning) {
    using Data = std::remove_reference_t<decltype(TextEditor().*Rule)>;
    c.Property(
        name, [](InputField& self) { return self.editor_.*Rule; },
        [](InputField& self, Data value) {
            self.editor_.*Rule = value;
            self.Refresh();
        },
        meaning);
}

void InputField::Describe(Class<InputField>& c) {
    using Self = InputField;
    c.Base<Selectable>()
        .Summary(
            "A text that the player edits; it takes typing while it is selected, until Return, "
            "Escape (which brings the old text back) or a press elsewhere.")
        .Property(
            "text", &Self::GetText,
            [](Self& self, std::optional<std::string_view> t) { self.SetText(t.value_or("")); },
            "the text; setting it reports a change")
        .Property(
            "caretPosition", [](Self& self) { return self.editor_.Caret(); },
            [](Self& self, int caret) {
                self.editor_.SetCaret(caret);
                self.Refresh();
            },
            kNotAuthored, "where the caret is, in UTF-16 units from the start")
        .Property("isEditing", &Self::IsEditing, "whether it takes typing now")
        .Method("Set", &Self::Set,
                "sets the text; reports the change only if the flag given is true")
        .Method("BeginEditing", &Self::BeginEditing, "starts taking typing")
        .Method("EndEditing", &Self::EndEditing, "stops taking typing, as Return does");
    DescribeRule<&TextEditor::content>(c, "content", "what may be typed");
    DescribeRule<&TextEditor::multiLine>(c, "multiLine",
                                         "whether Return starts a new line instead of ending");
    DescribeRule<&TextEditor::characterLimit>(
        c, "characterLimit", "the most UTF-16 units that can be typed; 0 for no limit");
    DescribeWatched<&Self::textComponent, &Self::Refresh>(c, "textComponent",
                                                          "the text that shows what is typed");
    DescribeWatched<&Self::placeholder, &Self::Refresh>(c, "placeholder",
                                                        "a graphic seen while the text is empty");
    WiredEvent<std::string>::Describe<&Self::onValueChanged>(
        c, "onValueChanged", "raised with the text whenever it changes");
    WiredEvent<std::string>::Describe<&Self::onEndEdit>(c, "onEndEdit",
                                                        "raised with the text when editing ends");
}

void InputField::Set(std::string_view text, bool sendCallback) {
    if (text == GetText()) return;
    editor_.SetText(text);
    Refresh();
    if (sendCallback) onValueChanged(GetText());
}

void InputField::BeginEditing() {
    if (editing_ || !Reacts()) return;
    // Set before Select, which can come back here through OnSelectionChanged and must then find
    // editing under way.
    editing_ = true;
    textBeforeEditing_ = GetText();
    // The field that loses the selection puts the keyboard away first.
    Select();
    // Select runs other code, which may already have ended this editing.
    if (editing_) Input::wantsText = true;
    Refresh();
}

void InputField::EndEditing() {
    // Return, a lost selection and being disabled may all follow for one editing; the first raises
    // onEndEdit and the others stop here.
    if (!std::exchange(editing_, false)) return;
    Input::wantsText = false;
    if (caret_) Destroy(std::exchange(caret_, nullptr)->GetSceneObject());
    Refresh();
    onEndEdit(GetText());
}

void InputField::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    // Needed besides the base's Select: Return ends editing but leaves the field selected, so a
    // new press need not change the selection.
    BeginEditing();
    if (!editing_ || !textComponent) return;
    Text& label = *textComponent;
    const auto point =
        ScreenPointToLocal(label.GetTransform(), event.position, event.pressCamera.Get());
    // The label's index counts from the start of the shown part: 3 in a part that starts at 5 puts
    // the caret at 8.
    if (point)
        editor_.SetCaret(shownFrom_ + label.LayOut().IndexAt(*point * label.PixelsPerUnit()));
    Refresh();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Refresh();
}

void InputField::OnDisable() {
    EndEditing();
    Selectable::OnDisable();
}

void InputField::OnUpdate() {
    if (editing_ && !Reacts()) EndEditing();
    for (const Keystroke& stroke : Input::Keystrokes()) {
        // Asked for each stroke, so that typing after a Return in the same frame is dropped.
        if (editing_) Handle(stroke);
    }
    if (!caret_) return;
    // Lit in the first half of each second since blinkStart_: at 0.3 and 1.2, but not at 0.7.
    const bool lit =
        std::fmod(Time::UnscaledNow() - blinkStart_, kBlinkSeconds) < kBlinkSeconds / 2;
    caret_->SetTint(lit ? Color::White() : Color::Clear());
}

void InputField::Handle(const Keystroke& stroke) {
    // Reports a change if the text differs, before EndEditing raises onEndEdit with the old text.
    if (stroke.key == Key::Escape) SetText(std::string(textBeforeEditing_));
    if (stroke.key == Key::Escape || (stroke.key == Key::Return && !editor_.multiLine)) {
        return EndEditing();
    }
    const bool changed = editor_.Apply(stroke);
    // Also for a stroke that leaves the text alone, as it may have moved the caret.
    Refresh();
    if (changed) onValueChanged(GetText());
}

void InputField::Refresh() {
    if (!IsActiveAndEnabled()) return;
    // A component that serves as both must stay enabled, or the typed text would vanish with it.
    if (placeholder && placeholder.Get() != textComponent.Get()) {
        placeholder->SetEnabled(GetText().empty());
    }
    if (!textComponent) return;
    Text& label = *textComponent;
    // Typed markup has to show as it is, and the size must not shrink to fit, since scrolling
    // decides what is seen.
    label.SetFormat(&TextSettings::richText, false);
    label.SetFormat(&TextSettings::bestFit, false);
    label.SetFormat(&TextSettings::verticalOverflow, VerticalOverflow::Overflow);
    label.SetFormat(&TextSettings::horizontalOverflow,
                    editor_.multiLine ? HorizontalOverflow::Wrap : HorizontalOverflow::Overflow);

    const std::u16string shown = editor_.Shown();
    const Vector2 size = label.GetTransform().GetRect().Size();
    const Vector2 room = size * label.PixelsPerUnit();
    whole_.Populate(ToUtf8(shown), label.SettingsFor(size));
    if (whole_.LineCount() == 0) return;
    const int caret = editor_.Caret();
    shownFrom_ = editing_ ? std::min(shownFrom_, caret) : 0;
    const int end = whole_.LineCount() > 1 || editor_.multiLine ? ScrollByLines(room.y)
                                                                : ScrollAlongLine(room.x);
    label.SetText(ToUtf8(std::u16string_view(shown).substr(shownFrom_, end - shownFrom_)));
    if (editing_ && textComponent) ShowCaret();
}

// With units 10 wide, a width of 50, 20 units and the caret at 12, the start moves from 0 to 7 and
// the end is 12. If deleting then leaves 9 units with the caret at 9, the start falls back to 4.
int InputField::ScrollAlongLine(float width) {
    const auto xOf = [this](int index) { return whole_.CaretAt(index).x; };
    const auto indexAt = [this](float x) { return whole_.IndexAt({x, 0}); };
    const int caret = editing_ ? editor_.Caret() : 0;
    const int length = whole_.UnitCount();
    // No room stays empty at the end while some of the beginning is out of view.
    shownFrom_ = std::min(shownFrom_, indexAt(xOf(length) - width));
    shownFrom_ = Clamp(indexAt(xOf(caret) - width), shownFrom_, caret);
    // The index found for an x may leave the caret just outside, so one more unit is dropped from
    // the beginning.
    if (shownFrom_ < caret && xOf(caret) - xOf(shownFrom_) > width) {
        shownFrom_ = std::min(caret, indexAt(xOf(shownFrom_ + 1)));
    }
    int end = indexAt(xOf(shownFrom_) + width);
    while (end > caret && xOf(end) - xOf(shownFrom_) > width) --end;
    // Not short of the caret, even if that overflows the width.
    return std::max(end, caret);
}

int InputField::ScrollByLines(float height) {
    const std::span<const TextLine> lines = whole_.Lines();
    const auto lineOf = [&](int index) {
        // The last line that starts at or before the index.
        return std::prev(std::ranges::upper_bound(lines, index, {}, &TextLine::start));
    };
    const auto fits = [height](const TextLine& first, const TextLine& last) {
        return first.origin.y - last.origin.y + last.height <= height;
    };
    auto first = lineOf(shownFrom_);
    auto last = lineOf(editing_ ? editor_.Caret() : 0);
    while (first < last && !fits(*first, *last)) ++first;
    while (last + 1 < lines.end() && fits(*first, last[1])) ++last;
    shownFrom_ = first->start;
    return last->end;
}

void InputField::ShowCaret() {
    Text& label = *textComponent;
    if (!caret_) {
        caret_ = AddPanel(label.GetTransform(), "Caret", label.GetColor());
        caret_->raycastTarget = false;
    }
    const Rect place = label.LayOut().CaretAt(editor_.Caret() - shownFrom_);
    const float scale = label.PixelsPerUnit();
    PlaceAt(caret_->GetTransform(), label.GetTransform().Pivot(),
            {place.x / scale, place.y / scale, kCaretWidth, place.height / scale});
    // Each Refresh while editing starts the blink again, so the caret stays lit during typing.
    blinkStart_ = Time::UnscaledNow();
}

}  // namespace tarvo::engine

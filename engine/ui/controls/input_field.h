// A text that the player edits. It takes typing while it is selected, and shows in its text
// component the part around the caret that fits. Editing ends with Return, with Escape (which
// brings the old text back) or with a press elsewhere.
#pragma once

#include "engine/ui/controls/selectable.h"
#include "engine/ui/controls/text_editor.h"
#include "engine/ui/events/wired_event.h"
#include "engine/ui/text/text.h"

namespace tarvo::engine {

class InputField : public Selectable {
public:
    static void Describe(Class<InputField>& c);

    const std::string& GetText() const { return editor_.Text(); }
    void SetText(std::string_view text) { Set(text, true); }
    void Set(std::string_view text, bool sendCallback);
    // Its rules may be changed; call Refresh afterwards.
    TextEditor& Editor() { return editor_; }
    void Refresh();

    bool IsEditing() const { return editing_; }
    void BeginEditing();
    void EndEditing();

    void OnPointerDown(PointerEvent& event) override;
    void OnSelectionChanged(bool selected) override { selected ? BeginEditing() : EndEditing(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnRectChanged() override { Refresh(); }

    Ref<Text> textComponent;
    // Seen while the text is empty.
    Ref<Graphic> placeholder;
    WiredEvent<std::string> onValueChanged;
    WiredEvent<std::string> onEndEdit;

private:
    template <auto Rule>
    static void DescribeRule(Class<InputField>& c, const char* name, const char* meaning);

    void Handle(const Keystroke& stroke);
    // These move `shownFrom_` so that the caret is in view, and give the end of what then fits.
    int ScrollAlongLine(float width);
    int ScrollByLines(float height);
    void ShowCaret();

    TextEditor editor_;
    std::string textBeforeEditing_;
    bool editing_ = false;
    // The whole text, as if there were room for it.
    TextGenerator whole_;
    int shownFrom_ = 0;
    Ref<Graphic> caret_;
    double blinkStart_ = 0;
};

}  // namespace tarvo::engine

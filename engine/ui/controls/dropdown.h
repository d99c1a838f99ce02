// One of several texts. A click opens the list of them over everything else, in rows as large as
// the dropdown itself and in its caption's font; a list too long for the screen is dragged or
// wheeled along.
#pragma once

#include "engine/ui/controls/selectable.h"
#include "engine/ui/events/wired_event.h"
#include "engine/ui/text/text.h"

namespace tarvo::engine {

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    static void Describe(Class<Dropdown>& c);

    // The index of the chosen option, from 0.
    int GetValue() const { return value_; }
    void SetValue(int index) { Set(index, true); }
    void Set(int index, bool sendCallback);

    const std::vector<std::string>& Options() const { return options_; }
    void SetOptions(std::vector<std::string> options);
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions() { SetOptions({}); }

    bool IsOpen() const { return static_cast<bool>(list_); }
    void Show();
    void Hide();

    void OnPointerClick(PointerEvent&) override { Show(); }
    void OnEnable() override;
    void OnDisable() override;

    Ref<Text> captionText;
    Color listColor = Color::White();
    Color chosenRowColor{0.8f, 0.88f, 1, 1};
    Color rowTextColor = Color::Black();
    WiredEvent<int> onValueChanged;

private:
    void ShowCaption();

    std::vector<std::string> options_;
    int value_ = 0;
    Ref<SceneObject> list_;
};

}  // namespace tarvo::engine

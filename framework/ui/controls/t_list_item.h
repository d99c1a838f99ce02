// The views of a list's rows. One is the list's template; the others are pooled copies of it.
#pragma once

#include "engine/ui/events/pointer_event.h"
#include "framework/ui/controls/refer_game_objects.h"

namespace tarvo {

class TList;
class TTweenAnimation;

class TListItem : public ReferGameObjects {
public:
    static void Describe(Class<TListItem>& c);

    void Init(TList* list);
    // Puts each start tween one second into its pass.
    void ResetAnim();
    void PlayStartAnim();

    // Of the row that it shows.
    int id = 0;
    Ref<TList> parent;
    // The template's two times shape the start animation: how long it lasts after the last row
    // (above 0, rows stay hidden until it has run), and the pause between two rows.
    float totalDuration = -1;
    float delayWithIndex = 0;
    std::vector<Ref<TTweenAnimation>> startAnimations;
};

class TListItemClickable : public TListItem,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler {
public:
    static void Describe(Class<TListItemClickable>& c);

    // For a button of the template to call.
    void ClickHandler();

    // Taking the press is what brings it the click.
    void OnPointerDown(PointerEvent&) override {}
    void OnPointerUp(PointerEvent&) override {}
    void OnPointerClick(PointerEvent&) override { ClickHandler(); }
};

// A click selects its row, and is not reported as a click.
class TListItemSelectable final : public TListItemClickable {
public:
    static void Describe(Class<TListItemSelectable>& c);

    void OnPointerClick(PointerEvent&) override;

    bool isSelected = false;
};

}  // namespace tarvo

/*
 * Raises onClick for a pointer click, provided the control reacts at that moment.
 */
#include "engine/ui/controls/button.h"

#include "engine/reflect/class.h"

namespace tarvo::engine {

void Button::Describe(Class<Button>& c) {
    c.Base<Selectable>()
        .Summary("A control that reports clicks.")
        .Method("OnPointerClick", &Button::OnPointerClick,
                "clicks it as a pointer would, given the pointer's event");
    WiredEvent<>::Describe<&Button::onClick>(c, "onClick",
                                             "raised when it is clicked while interactable");
}

// The test is made at the click itself, so a button switched off after the press raises nothing.
void Button::OnPointerClick(PointerEvent&) {
    if (Reacts()) onClick();
}

}  // namespace tarvo::engine

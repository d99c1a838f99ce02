#include "engine/ui/controls/button.h"

#include "engine/reflect/class.h"

namespace tarvo::engine {

void Button::Describe(Class<Button>& c) {
    c.Base<Selectable>().Method("OnPointerClick", &Button::OnPointerClick);
    WiredEvent<>::Describe<&Button::onClick>(c, "onClick");
}

void Button::OnPointerClick(PointerEvent&) {
    if (Reacts()) onClick();
}

}  // namespace tarvo::engine

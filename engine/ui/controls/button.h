// A control that reports clicks.
#pragma once

#include "engine/ui/controls/selectable.h"
#include "engine/ui/events/wired_event.h"

namespace tarvo::engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    static void Describe(Class<Button>& c);

    void OnPointerClick(PointerEvent& event) override;

    WiredEvent<> onClick;
};

}  // namespace tarvo::engine

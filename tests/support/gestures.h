// Lets any test be the player. Each step posts input as a device would and runs the frames that it
// takes. Positions are screen pixels; `finger` may also be Input::kMouseId. Pointer events need an
// EventSystem in the scene, which UiTest has.
#pragma once

#include "engine/ui/events/event_system.h"
#include "engine/ui/image.h"
#include "tests/support/pixels.h"

namespace tarvo {

// A frame each. For several fingers in one frame, call Input::PostPointer for all but the last.
void Press(Vector2 at, int finger = 0);
void MoveTo(Vector2 to, int finger = 0);
void Release(Vector2 at, int finger = 0);

void Click(Vector2 at, int finger = 0);
// Presses, moves in even steps of a frame each, and releases in the frame after.
void Drag(Vector2 from, Vector2 to, int steps = 4, int finger = 0);

void TypeText(std::string text);
void HitKey(Key key);

// Where on the screen the middle of a component's rectangle is.
Vector2 CenterOf(const Component& part);

// A screen of 400 x 400 with a canvas and an event system.
class UiTest : public PixelTest {
protected:
    UiTest();

    // A control on a white image, which takes its hits.
    template <class T>
    T& AddControl(Rect rect, const Component* parent = nullptr) const {
        return Add<Image>(rect, parent).GetSceneObject().template AddComponent<T>();
    }

    Ref<EventSystem> events;
};

}  // namespace tarvo

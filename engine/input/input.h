// What the player does with keys, mouse and fingers. Devices post what happens as it comes; it
// takes effect at the start of a frame and stands still for the rest of it. Positions are screen
// pixels from the bottom left.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/input/key.h"

namespace tarvo::engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
void Describe(Enum<TouchPhase>& e);

// A finger, from the frame in which it comes down to the one in which it lifts, both included.
struct Touch : Object {
    static void Describe(Class<Touch>& c);

    bool IsOver() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    // 2 for the second tap of a double tap, and so on.
    int tapCount = 1;
    float pressure = 1;
    float maximumPossiblePressure = 1;
};

// A key that went down or repeats, or else typed text.
struct Keystroke {
    Key key = Key::None;
    std::string text;
};

enum class PointerAction { Down, Move, Up, Cancel };

class Input {
public:
    // Stands where a finger's id does, which is never negative.
    static constexpr int kMouseId = -1;

    static void Describe(Class<Input>& c);

    static bool KeyDown(Key key);
    static bool KeyHeld(Key key);
    static bool KeyUp(Key key);
    // This frame's, in the order of typing.
    static std::span<const Keystroke> Keystrokes();

    // The primary pointer is the first mouse button or the first finger to come down.
    static bool PointerDown();
    static bool PointerHeld();
    static bool PointerUp();
    static Vector2 PointerPosition();

    // In the order they came down. The mouse is none of them.
    static std::span<const Touch> Touches();
    static bool TouchPressureSupported();
    // The mouse as if it were a finger while its button is down; null otherwise.
    static const Touch* MouseContact();
    // Null until a mouse has shown itself.
    static const Vector2* MousePosition();
    // Notches of the wheel this frame; y is positive away from the player.
    static Vector2 Scroll();

    // Set while a field takes typing, so that a phone shows its keyboard.
    static inline bool wantsText = false;

    // A pointer comes down or lifts at most once a frame. What follows waits for the next frame,
    // so that even the quickest tap is seen as a press and then a release, each at its own place.
    // The pressure is from 0 to 1, or negative from a device that does not measure it.
    static void PostPointer(int id, PointerAction action, Vector2 position, float pressure = -1);
    static void PostKey(Key key, bool down);
    static void PostText(std::string text);
    static void PostScroll(Vector2 notches);
};

}  // namespace tarvo::engine

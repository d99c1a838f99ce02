/*
 * Drains the SDL event queue and hands each event on as a call to Input, App or Screen. Mouse and
 * finger places become shares of the window first and then screen pixels with y upwards. The state
 * kept between events is the table that gives fingers small ids and whether the app is paused;
 * pausing cancels the touches in progress and empties that table.
 */
#include "engine/input/system_events.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/input/input.h"
#include "engine/scene/app.h"

namespace tarvo::engine {
namespace {

// The enumerators are spelt as SDL names its keys, so most need no table. These two have other
// names in SDL; a key with no match becomes None, which PostKey drops.
Key KeyOf(SDL_Keycode code) {
    if (code == SDLK_AC_BACK) return Key::Escape;
    if (code == SDLK_KP_ENTER) return Key::Return;
    return KeyNamed(SDL_GetKeyName(code));
}

// `share` is of the window's size, from its top left.
Vector2 ToScreen(Vector2 share) { return Vector2(share.x, 1 - share.y) * Screen::Size(); }

// A dense display has more pixels than the window has units.
template <class MouseEvent>
void PostMouse(const MouseEvent& event, PointerAction action) {
    // SDL also reports touches as mouse events, and those fingers already arrive through
    // PostFinger.
    if (event.which == SDL_TOUCH_MOUSEID) return;
    glm::ivec2 size(Screen::Width(), Screen::Height());
    if (SDL_Window* window = SDL_GetWindowFromID(event.windowID)) {
        SDL_GetWindowSize(window, &size.x, &size.y);
    }
    // In a window of 800 by 600 on a screen of 1600 by 1200, the point (200, 150) is the share
    // (0.25, 0.25) and lands on (400, 900). The lower bound of 1 avoids a division by zero.
    const Vector2 share = Vector2(event.x, event.y) / Vector2(glm::max(size, 1));
    Input::PostPointer(Input::kMouseId, action, ToScreen(share));
}

// The system's ids are large and may never repeat; ours are the lowest that are free.
std::vector<std::optional<SDL_FingerID>> fingers;

void PostFinger(const SDL_TouchFingerEvent& event, PointerAction action) {
    if (event.touchId == SDL_MOUSE_TOUCHID) return;
    auto slot = std::find(fingers.begin(), fingers.end(), event.fingerId);
    if (slot == fingers.end()) {
        // A finger forgotten by CancelFingers may still move and lift; without a slot it is
        // ignored until it comes down anew.
        if (action != PointerAction::Down) return;
        // With slots 0 and 1 taken, lifting the first frees 0 for the next finger, while the other
        // keeps 1.
        slot = std::find(fingers.begin(), fingers.end(), std::nullopt);
        if (slot == fingers.end()) slot = fingers.emplace(slot);
    }
    *slot = action == PointerAction::Up ? std::nullopt : std::optional(event.fingerId);
    // A screen that cannot measure pressure reports all or nothing.
    const bool measured = event.pressure > 0 && event.pressure < 1;
    // Once a fraction has shown that the screen measures, a reading of exactly 0 or 1 is passed on
    // as well.
    Input::PostPointer(static_cast<int>(slot - fingers.begin()), action,
                       ToScreen({event.x, event.y}),
                       measured || Input::TouchPressureSupported() ? event.pressure : -1);
}

// Their release would go to whatever comes to the front.
void CancelFingers() {
    // Posting only queues, so the list does not change under the loop. A touch that is already
    // over will be gone when its cancel is applied, which then does nothing.
    for (const Touch& touch : Input::Touches()) {
        Input::PostPointer(touch.fingerId, PointerAction::Cancel, touch.position);
    }
    fingers.clear();
}

void SetPaused(bool paused) {
    static bool isPaused = false;
    // Minimizing and going to the background can both report the same pause; only a real change
    // goes further.
    if (std::exchange(isPaused, paused) == paused) return;
    if (paused) CancelFingers();
    App::SetPaused(paused);
}

void ResizeScreen(SDL_Window* window) {
    if (!window) return;
    glm::ivec2 size;
    // Asks for pixels, which on a dense display outnumber the window's own units.
    SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    Screen::Resize(size.x, size.y);
}

void HandleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: return App::SetFocused(true);
        case SDL_WINDOWEVENT_FOCUS_LOST: return App::SetFocused(false);
        case SDL_WINDOWEVENT_MINIMIZED: return SetPaused(true);
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: return SetPaused(false);
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // A headless run keeps the screen size it was given.
            if (!App::isHeadless) ResizeScreen(SDL_GetWindowFromID(event.windowID));
    }
}

void Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: return App::Quit(0);
        case SDL_APP_WILLENTERBACKGROUND: return SetPaused(true);
        case SDL_APP_DIDENTERFOREGROUND: return SetPaused(false);
        case SDL_WINDOWEVENT: return HandleWindow(event.window);
        case SDL_KEYDOWN: return Input::PostKey(KeyOf(event.key.keysym.sym), true);
        case SDL_KEYUP: return Input::PostKey(KeyOf(event.key.keysym.sym), false);
        case SDL_TEXTINPUT: return Input::PostText(event.text.text);
        case SDL_FINGERDOWN: return PostFinger(event.tfinger, PointerAction::Down);
        case SDL_FINGERMOTION: return PostFinger(event.tfinger, PointerAction::Move);
        case SDL_FINGERUP: return PostFinger(event.tfinger, PointerAction::Up);
        case SDL_MOUSEWHEEL: return Input::PostScroll({event.wheel.x, event.wheel.y});
        case SDL_MOUSEMOTION: return PostMouse(event.motion, PointerAction::Move);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Input keeps a single contact for the mouse, so only the left button may press and
            // release it.
            if (event.button.button != SDL_BUTTON_LEFT) return;
            return PostMouse(event.button, event.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down
                                                                             : PointerAction::Up);
    }
}

}  // namespace

void PumpSystemEvents() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    // Switches text input only when the wish and the current state differ, not on each call.
    if (SDL_WasInit(SDL_INIT_VIDEO) && Input::wantsText != (SDL_IsTextInputActive() == SDL_TRUE)) {
        Input::wantsText ? SDL_StartTextInput() : SDL_StopTextInput();
    }
    for (SDL_Event event; SDL_PollEvent(&event);) Handle(event);
}

}  // namespace tarvo::engine

// The small operations that scripts need and that are not worth a class: the app's events, closing
// input, restarting, files and paths, 32-bit logic, escapes. The component, which forwards the
// events, exists from the first `Listen` call until the next restart.
#pragma once

#include "framework/core/sington_mng.h"

namespace tarvo {

class LuaHelper final : public Component, public ISington {
public:
    static void Describe(Class<LuaHelper>& c);

    static LuaHelper& Instance() { return SingtonMng::GetMono<LuaHelper>(); }

    // Turns pointer input and the Escape handlers off and on. A restart does not turn them on.
    static void CloseInput();
    static void OpenInput();

    // At the end of the frame, tears the registry down and loads scene 0.
    static void ReStart();

    void OnUpdate() override;
    void OnAppPause(bool paused) override { eventGamePause(paused); }
    void OnAppFocus(bool focused) override { eventGameFocus(focused); }
    void OnAppQuit() override { eventGameQuit(); }

private:
    template <auto kEvent, class... Args>
    static void Listen(Action<Args...> callback) {
        (Instance().*kEvent).Add(std::move(callback));
    }

    static inline bool isCloseInput = false;

    Event<bool> eventGamePause;
    Event<bool> eventGameFocus;
    Event<> eventGameQuit;
    Event<> eventUpdate;
    Event<> escKeyDown;
    // No key raises this one.
    Event<> enterKeyDown;
};

}  // namespace tarvo

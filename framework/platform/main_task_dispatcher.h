// Runs actions that any thread posts, on the main thread, once a frame. It lives as long as the
// app.
#pragma once

#include "framework/core/prelude.h"

namespace tarvo {

class MainTaskDispatcher final : public Component {
public:
    static void Describe(Class<MainTaskDispatcher>& c);

    // Makes the dispatcher unless it exists. Main thread only.
    static void CheckInstance();
    // Tasks run in order. One that is posted by a task waits for the next frame.
    static void PostTask(Action<> task);

    void OnCreate() override { GetSceneObject().MakePersistent(); }
    void OnUpdate() override;
    void OnDestroy() override;

private:
    static inline Ref<MainTaskDispatcher> instance;
};

}  // namespace tarvo

// A window: a template whose root opens, closes and is disposed of, each with an optional
// animation. It has no state of its own; it is shown while its object is active.
#pragma once

#include "framework/ui/controls/refer_game_objects.h"

namespace tarvo {

// Runs the tweens that its `monos` list, and calls back after the longest of their durations. Their
// delays do not count.
class MediatorAnim : public ReferGameObjects {
public:
    // Drops the pending callback; the tweens go on.
    void Stop() { StopAllRoutines(); }

protected:
    void Run(bool forwards, Action<> callback);

private:
    Routine RunTweens(bool forwards, Action<> callback);
};

class MediatorOpenAnim final : public MediatorAnim {
public:
    static void Describe(Class<MediatorOpenAnim>& c);

    void Play(Action<> callback) { Run(true, std::move(callback)); }
};

class MediatorCloseAnim final : public MediatorAnim {
public:
    static void Describe(Class<MediatorCloseAnim>& c);

    void Play(Action<> callback);

    Action<> onClosePlay;
};

// Each operation drops the callback of an earlier one that is still animating.
class Mediator final : public ReferGameObjects {
public:
    static void Describe(Class<Mediator>& c);

    void Open(Action<> cb);
    // These two call back first, and then deactivate, or destroy, the window.
    void Close(Action<> cb);
    void Dispose(Action<> cb);

    void OnCreate() override;

private:
    void Reset();
    void CloseThen(Action<> cb, void (*lastStep)(SceneObject&));

    Ref<MediatorOpenAnim> openAnim;
    Ref<MediatorCloseAnim> closeAnim;
};

}  // namespace tarvo

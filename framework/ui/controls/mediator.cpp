/*
 * Opens and closes windows by chaining callbacks through optional tween animations. Mediator first
 * drops whatever wait is pending, then hands its callback to the open or close animation, or calls
 * it at once if there is none. Run does the same for an inactive object; otherwise a routine
 * starts the tweens, waits and calls back. Closing and disposing share CloseThen and differ only
 * in the last step.
 */
#include "framework/ui/controls/mediator.h"

#include <algorithm>

#include "engine/reflect/class.h"
#include "framework/ui/animation/tween_animation.h"

namespace tarvo {

// Nothing can wait on an inactive object, and a window that is closed must still be disposable.
void MediatorAnim::Run(bool forwards, Action<> callback) {
    if (!GetSceneObject().IsActiveInHierarchy()) return callback();
    StartRoutine(RunTweens(forwards, std::move(callback)));
}

Routine MediatorAnim::RunTweens(bool forwards, Action<> callback) {
    float wait = 0;
    for (int i = 0; i < Length(); ++i) {
        Object* const entry = (*monos)[i].Get();
        // Empty entries are skipped, and a list without tweens waits 0 seconds before it calls
        // back.
        if (!entry) continue;
        auto* const tween = dynamic_cast<TTweenAnimation*>(entry);
        // The exception leaves the routine before the callback, though tweens listed earlier have
        // already been started.
        if (!tween)
            throw Error("\"" + Name() + "\" lists a " + entry->GetType().name + " as a tween");
        // A tween may still be running from an earlier animation, since MediatorAnim::Stop ends
        // only the wait. It is stopped before its direction changes.
        tween->Stop();
        tween->isClock = forwards;
        tween->Play();
        // The tweens run side by side, so durations of 0.2, 0.5 and 0.3 give a wait of 0.5, not
        // their sum.
        wait = std::max(wait, tween->duration);
    }
    co_await Seconds{wait};
    callback();
}

void MediatorOpenAnim::Describe(Class<MediatorOpenAnim>& c) {
    c.Base<ReferGameObjects>().Summary(
        "A window's open animation: the tweens in its monos play forwards, and the window's "
        "callback comes after the longest of their durations.");
}

void MediatorCloseAnim::Describe(Class<MediatorCloseAnim>& c) {
    c.Base<ReferGameObjects>()
        .Summary(
            "A window's close animation: the tweens in its monos play backwards, and the window "
            "closes after the longest of their durations.")
        .Callback("onClosePlay", &MediatorCloseAnim::onClosePlay, kHidden);
}

void MediatorCloseAnim::Play(Action<> callback) {
    // Runs before any tween starts, and also when the object is inactive and Run calls back at
    // once.
    onClosePlay();
    Run(false, std::move(callback));
}

void Mediator::Describe(Class<Mediator>& c) {
    c.Base<ReferGameObjects>()
        .Summary(
            "A window: the root of a template that opens, closes and is disposed of, each with "
            "the open or close animation found under it at creation, if any; it is shown while "
            "its object is active.")
        .Method("Open", &Mediator::Open,
                "activates the window and plays its open animation, then calls the function "
                "given; each of these three drops the callback of one still animating")
        .Method("Close", &Mediator::Close,
                "plays the close animation, then calls the function given and deactivates the "
                "window")
        .Method("Dispose", &Mediator::Dispose,
                "plays the close animation, then calls the function given and destroys the "
                "window");
}

void Mediator::OnCreate() {
    openAnim = GetSceneObject().GetComponentInChildren<MediatorOpenAnim>();
    closeAnim = GetSceneObject().GetComponentInChildren<MediatorCloseAnim>();
}

// Both are stopped because either may be pending: a Close during the open animation must not be
// followed by the callback of Open.
void Mediator::Reset() {
    if (openAnim) openAnim->Stop();
    if (closeAnim) closeAnim->Stop();
}

void Mediator::Open(Action<> cb) {
    Reset();
    // Activation has to come before Play, since Run skips the animation on an inactive object.
    GetSceneObject().SetActive(true);
    openAnim ? openAnim->Play(std::move(cb)) : cb();
}

void Mediator::Close(Action<> cb) {
    CloseThen(std::move(cb), [](SceneObject& window) { window.SetActive(false); });
}

void Mediator::Dispose(Action<> cb) {
    CloseThen(std::move(cb), [](SceneObject& window) { engine::Destroy(window); });
}

void Mediator::CloseThen(Action<> cb, void (*lastStep)(SceneObject&)) {
    Reset();
    // The window is held as a Ref and tested after cb, because cb may itself destroy it. The last
    // step is then left out.
    const Action<> done = [cb = std::move(cb), lastStep, window = Ref(GetSceneObject())] {
        cb();
        if (window) lastStep(*window);
    };
    closeAnim ? closeAnim->Play(done) : done();
}

}  // namespace tarvo

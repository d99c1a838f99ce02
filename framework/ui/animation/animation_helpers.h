// Small components on top of the animations: a group, a ready-made entrance, and a relay of events.
#pragma once

#include "framework/ui/animation/tween_animation.h"

namespace tarvo {

// Drives several tweens together. Empty slots are skipped.
class AnimGroup final : public Component {
public:
    static void Describe(Class<AnimGroup>& c);

    void Play() { PlayAll(true); }
    // Plays each from its end back to its start.
    void Revert() { PlayAll(false); }
    void Stop(int fframe);
    void SetDelay(float delay);
    void SetDuration(float duar);

    std::vector<Ref<TTweenAnimation>> anims;

private:
    void PlayAll(bool forwards);
    template <class Visit>
    void ForEach(Visit visit);
};

// Makes its object grow and fade in, at first and whenever it is enabled again.
class PopupAnim final : public Component {
public:
    static void Describe(Class<PopupAnim>& c);

    void OnStart() override;
};

// Hands the event "FinishCallback" of an animation clip on to a script.
class ClipAnimation final : public Component {
public:
    static void Describe(Class<ClipAnimation>& c);

    void FinishCallback() { finishedCallBack(this); }

    Action<ClipAnimation*> finishedCallBack;
};

}  // namespace tarvo

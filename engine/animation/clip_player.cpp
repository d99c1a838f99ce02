/*
 * Advances the playing clip by the game clock, poses the object and then raises the events that
 * the step passed over. Each clip has a ClipState with its time, speed and loop setting, and
 * playing_ points to the one in use. Event handlers may call Play, Stop or SetClips in the middle
 * of an update, so OnUpdate settles its own state before it applies the pose, and playCount_ tells
 * RaiseEvents to give up when the player was started or stopped meanwhile.
 */
#include "engine/animation/clip_player.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/reflect/class.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace tarvo::engine {

void ClipState::Describe(Class<ClipState>& c) {
    c.Summary("How a clip player plays one of its clips.")
        .Field("clip", &ClipState::clip, "the clip that it plays")
        .Field("loop", &ClipState::loop, "whether it plays again and again")
        .Field("time", &ClipState::time, "how far into the clip it is, in seconds")
        .Field("speed", &ClipState::speed, "how fast it plays: 1 as made; negative plays backwards")
        .Property(
            "name", [](ClipState& self) { return self.clip->name; }, "the clip's name")
        .Property(
            "length", [](ClipState& self) { return self.clip->Length(); },
            "the clip's length, in seconds");
}

void ClipPlayer::Describe(Class<ClipPlayer>& c) {
    c.Base<Component>()
        .Summary("Plays one of its animation clips at a time on its object, by the game clock.")
        .Property("clips", &ClipPlayer::Clips, &ClipPlayer::SetClips, "the clips it can play")
        .Field("playOnEnable", &ClipPlayer::playOnEnable,
               "whether it plays its first clip whenever it is enabled")
        .Property("isPlaying", &ClipPlayer::IsPlaying, "whether a clip plays")
        .Method("GetState", &ClipPlayer::GetState,
                "how it plays the clip of a name, or nil if it has none such")
        .Method("Play", &ClipPlayer::Play,
                "starts a clip over by name, or the first without one; false if there is none "
                "such")
        .Method("Stop", &ClipPlayer::Stop, "stops, leaving the pose as it is");
}

std::vector<std::shared_ptr<AnimationClip>> ClipPlayer::Clips() const {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    for (const auto& state : states_) clips.push_back(state->clip);
    return clips;
}

void ClipPlayer::SetClips(const std::vector<std::shared_ptr<AnimationClip>>& clips) {
    // Otherwise playing_ would keep a state going that is no longer in the list.
    Stop();
    states_.clear();
    for (const auto& clip : clips) {
        // Nulls are dropped, so the other methods can use state->clip unchecked. A clip listed
        // twice gets two states, of which GetState finds the first.
        if (clip) states_.push_back(std::make_shared<ClipState>(clip));
    }
}

std::shared_ptr<ClipState> ClipPlayer::GetState(std::string_view clipName) const {
    const auto found = std::ranges::find_if(
        states_, [&](const auto& state) { return state->clip->name == clipName; });
    return found == states_.end() ? nullptr : *found;
}

bool ClipPlayer::Play(const std::optional<std::string>& clipName) {
    const auto state = clipName ? GetState(*clipName) : states_.empty() ? nullptr : states_.front();
    if (!state) return false;
    ++playCount_;
    playing_ = state;
    justStarted_ = true;
    // Backwards play begins at the end; from 0 it would be over at once.
    state->time = state->speed < 0 ? state->clip->Length() : 0;
    return true;
}

void ClipPlayer::Stop() {
    ++playCount_;
    playing_.reset();
}

void ClipPlayer::OnEnable() {
    if (playOnEnable) Play();
}

void ClipPlayer::OnUpdate() {
    // A copy, so that the state and its clip outlive a handler that stops the player or replaces
    // its clips.
    const std::shared_ptr<ClipState> state = playing_;
    if (!state) return;
    const AnimationClip& clip = *state->clip;
    const float length = clip.Length();
    const float step = Time::DeltaTime() * state->speed;
    // The time is a described field that others can set, so it may lie outside the clip.
    const float from = Clamp(state->time, 0.0f, length);
    const float to = from + step;
    const bool reachesEnd = step > 0 ? to >= length : step < 0 && to <= 0;
    const bool wraps = reachesEnd && state->loop && length > 0;
    // For a length of 2, a step to 2.25 wraps to 0.25, and one back to -0.25 wraps to 1.75, since
    // floor gives -1 there.
    const float time = Clamp(wraps ? to - std::floor(to / length) * length : to, 0.0f, length);

    state->time = time;
    // Cleared before the events, so that a Play called by a handler is not undone here.
    if (reachesEnd && !wraps) playing_.reset();
    const int play = playCount_;
    // Taken before the events too: a handler that calls Play sets it again for the next update.
    const bool includeFrom = std::exchange(justStarted_, false);
    clip.Apply(GetSceneObject(), time);
    RaiseEvents(clip, from, Clamp(to, 0.0f, length), includeFrom, play);
    // The second pass covers the part after the wrap and includes its start, which no pass has
    // raised yet. Going backwards to exactly 0, time stays 0, and a pass from length to 0 would
    // raise the whole clip's events.
    if (wraps && to != 0) RaiseEvents(clip, step > 0 ? 0 : length, time, true, play);
}

void ClipPlayer::RaiseEvents(const AnimationClip& clip, float from, float to, bool includeFrom,
                             int play) {
    const std::vector<ClipEvent>& events = clip.Events();
    for (std::size_t i = 0; i < events.size() && play == playCount_ && !IsDestroyed(); ++i) {
        // Backwards, the events are taken from last to first.
        const ClipEvent& event = events[from <= to ? i : events.size() - 1 - i];
        if (event.time < std::min(from, to) || event.time > std::max(from, to)) continue;
        // The previous update raised what lay at its end. With steps 0 to 0.5 and 0.5 to 1, an
        // event at 0.5 comes in the first only.
        if (event.time == from && !includeFrom) continue;
        if (GetSceneObject().SendMessage(event.method, event.text)) continue;
        Log::Error("Nothing takes the event \"" + event.method + "\" of " + clip.ToString());
    }
}

}  // namespace tarvo::engine

/*
 * Plays clips on numbered tracks and turns them into one pose. Play, Queue and Clear only change
 * which plays a lane holds; Update then moves their clocks, runs callbacks and brings in queued
 * plays, and Apply lays the lanes over the setup pose from the lowest up. Plays are shared with
 * the caller, so one that is replaced or dropped from the queue loses its callback.
 */
#include "engine/skeleton/skeleton_state.h"

#include <fmt/core.h>

#include "engine/reflect/class.h"

namespace tarvo::engine {
namespace {

// Of one track. Beyond it the oldest, which hardly shows any more, is dropped.
constexpr std::size_t kMostMixed = 4;

}  // namespace

void SkeletonTrack::Describe(Class<SkeletonTrack>& c) {
    using Self = SkeletonTrack;
    c.Summary("One play of a clip on a track of a skeleton.")
        .Field("clip", &Self::clip, "the clip it plays, or nil to show what lies under it")
        .Field("loop", &Self::loop, "whether it plays the clip again and again")
        .Field("mixDuration", &Self::mixDuration,
               "how long it takes to mix in over what played before, in seconds")
        .Field("time", &Self::time, "how far into the clip it is, in seconds")
        .Field("timeScale", &Self::timeScale, "how fast it plays: 1 as made, 0 stands still")
        .Field("weight", &Self::weight, "how much of the lower tracks it replaces, from 0 to 1")
        .Callback("onComplete", &Self::onComplete,
                  "runs with the track's play at the end of the clip, and of every lap")
        .Property("isComplete", &Self::IsComplete, "whether it has played its clip through once");
}

bool SkeletonTrack::Advance(float seconds) {
    // Mixing ignores the track's own timeScale and the sign of the step, so a play that stands
    // still or runs backwards still mixes in.
    mixTime_ += std::abs(seconds);
    // Without a clip the duration is 0, so the first forward step completes the play, and what was
    // queued after a Clear can begin.
    const float duration = clip ? clip->duration : 0;
    const float step = seconds * timeScale;
    time += step;
    const bool isAtEnd = step > 0 ? time >= duration : step < 0 && time < 0;
    const bool wraps = loop && duration > 0;
    // With a duration of 2, looping on from 1.9 by 0.3 gives 2.2 and wraps to 0.2; going back from
    // 0.1 by 0.3 gives -0.2 and wraps to 1.8.
    time = Clamp(wraps ? time - std::floor(time / duration) * duration : time, 0.0f, duration);
    // A play that does not loop stays at its end and would meet the test again, so it reports just
    // once. A step across several laps counts as one.
    if (!isAtEnd || (!wraps && IsComplete())) return false;
    ++laps_;
    return true;
}

void SkeletonState::Describe(Class<SkeletonState>& c) {
    using Self = SkeletonState;
    c.Summary(
         "What a skeleton plays: each numbered track plays one clip, and a higher track "
         "overrides the lower ones where its clip has keys.")
        .Field("timeScale", &Self::timeScale, "how fast every track plays")
        .Field("defaultMix", &Self::defaultMix, "the mix duration of new plays, in seconds")
        .Method("Play", &Self::Play,
                "plays a clip on a track at once (track, clip name, loop), in place of what it "
                "plays or has queued; gives the play")
        .Method("Queue", &Self::Queue,
                "plays a clip on a track once what comes before it has played through (track, "
                "clip name, loop); gives the play")
        .Method("Clear", &Self::Clear, "mixes a track out over a time in seconds")
        .Method("Current", &Self::Current, "what a track plays now, or nil");
}

std::shared_ptr<SkeletonTrack> SkeletonState::Play(int track, std::string_view clipName,
                                                   bool loop) {
    return Replace(track,
                   std::make_shared<SkeletonTrack>(data_->GetClip(clipName), loop, defaultMix));
}

std::shared_ptr<SkeletonTrack> SkeletonState::Queue(int track, std::string_view clipName,
                                                    bool loop) {
    if (!Current(track)) return Play(track, clipName, loop);
    return LaneOf(track).queued.emplace_back(
        std::make_shared<SkeletonTrack>(data_->GetClip(clipName), loop, defaultMix));
}

// A play without a clip leaves the pose as the lower tracks made it, so mixing it in fades the
// track out. It then stays as the current play.
std::shared_ptr<SkeletonTrack> SkeletonState::Clear(int track, float mixDuration) {
    return Replace(track, std::make_shared<SkeletonTrack>(nullptr, false, mixDuration));
}

std::shared_ptr<SkeletonTrack> SkeletonState::Current(int track) {
    const Plays& mixing = LaneOf(track).mixing;
    return mixing.empty() ? nullptr : mixing.back();
}

void SkeletonState::Update(float seconds) {
    for (Lane& lane : lanes_) {
        if (!lane.mixing.empty()) Advance(lane, seconds * timeScale);
    }
}

void SkeletonState::Apply(SkeletonPose& pose) {
    pose = data_->SetupPose();
    for (const Lane& lane : lanes_) {
        if (lane.mixing.empty()) continue;
        // Each play of the lane starts from what the lower tracks gave, not from the play before
        // it. If the pose has x at 10 from the older play and the next gives 20 with a mix of
        // 0.25, x becomes 12.5.
        below_ = pose;
        for (const auto& play : lane.mixing) {
            played_ = below_;
            weighted_ = below_;
            if (play->clip) play->clip->Apply(play->time, played_);
            Blend(weighted_, played_, Clamp01(play->weight));
            Blend(pose, weighted_, play->Mix());
        }
    }
}

void SkeletonState::DropCallbacks() {
    for (const Lane& lane : lanes_) {
        for (const auto& play : lane.mixing) play->onComplete = nullptr;
        for (const auto& play : lane.queued) play->onComplete = nullptr;
    }
}

SkeletonState::Lane& SkeletonState::LaneOf(int track) {
    if (track >= 0 && track < kTracks) return lanes_[track];
    throw Error(fmt::format("the tracks are 0 to {}, not {}", kTracks - 1, track));
}

std::shared_ptr<SkeletonTrack> SkeletonState::Replace(int track,
                                                      std::shared_ptr<SkeletonTrack> play) {
    Lane& lane = LaneOf(track);
    for (const auto& dropped : lane.queued) dropped->onComplete = nullptr;
    lane.queued.clear();
    Begin(lane, play);
    return play;
}

void SkeletonState::Begin(Lane& lane, std::shared_ptr<SkeletonTrack> play) {
    // Only the current play reports, so the one it displaces falls silent while it mixes out.
    if (!lane.mixing.empty()) lane.mixing.back()->onComplete = nullptr;
    if (lane.mixing.size() == kMostMixed) lane.mixing.erase(lane.mixing.begin());
    lane.mixing.push_back(std::move(play));
}

void SkeletonState::Advance(Lane& lane, float seconds) {
    const std::shared_ptr<SkeletonTrack> current = lane.mixing.back();
    bool completed = false;
    for (const auto& play : lane.mixing) completed = play->Advance(seconds);
    // A full mix hides the earlier plays. They go before the callback runs, as that may start a
    // play, and the current one would no longer be last.
    if (current->Mix() == 1) lane.mixing.erase(lane.mixing.begin(), lane.mixing.end() - 1);
    if (completed) current->onComplete(current.get());

    // A looping play gives way only at the end of a lap, one that has already stopped at the next
    // update. If the callback started something else, the queue waits for that.
    const bool isThrough = completed || (current->IsComplete() && !current->loop);
    if (!isThrough || lane.mixing.back() != current || lane.queued.empty()) return;
    Begin(lane, lane.queued.front());
    lane.queued.erase(lane.queued.begin());
}

// Bones turn the short way round; pictures change half way.
void SkeletonState::Blend(SkeletonPose& pose, const SkeletonPose& towards, float amount) const {
    if (amount == 1) {
        pose = towards;
        return;
    }
    constexpr auto kRotation = static_cast<std::size_t>(SkeletonProperty::Rotation);
    const std::size_t boneNumbers = data_->Bones().size() * SkeletonPose::kPerBone;
    for (std::size_t i = 0; i < pose.numbers.size(); ++i) {
        const float gap = towards.numbers[i] - pose.numbers[i];
        // Rotation is number 2 of each bone's five; the slots' colours further on must not pass
        // for angles. From 350 to 10 the gap of -340 becomes 20, so half way is 360, not 180.
        const bool isAngle = i < boneNumbers && i % SkeletonPose::kPerBone == kRotation;
        pose.numbers[i] += (isAngle ? std::remainder(gap, 360.0f) : gap) * amount;
    }
    if (amount >= 0.5f) pose.parts = towards.parts;
}

}  // namespace tarvo::engine

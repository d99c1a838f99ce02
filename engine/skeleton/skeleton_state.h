// What a skeleton is playing. Each numbered track plays one clip, mixed in over the one before it;
// a higher track overrides the lower ones in what its clip has keys for.
#pragma once

#include <array>

#include "engine/base/callback.h"
#include "engine/skeleton/skeleton_data.h"

namespace tarvo::engine {

// One play of a clip on a track.
class SkeletonTrack final : public Object {
public:
    static void Describe(Class<SkeletonTrack>& c);

    // Without a clip it shows what lies under it.
    SkeletonTrack(std::shared_ptr<SkeletonClip> played, bool loops, float mix)
        : clip(std::move(played)), loop(loops), mixDuration(mix) {}

    // It has played its clip through at least once.
    bool IsComplete() const { return laps_ > 0; }

    const std::shared_ptr<SkeletonClip> clip;
    bool loop;
    float mixDuration;
    float time = 0;
    float timeScale = 1;
    // How much of the lower tracks it replaces.
    float weight = 1;
    // At the end of the clip, and of every lap.
    Action<SkeletonTrack*> onComplete;

private:
    friend class SkeletonState;

    // True if that has completed a lap.
    bool Advance(float seconds);
    float Mix() const { return mixDuration > 0 ? Clamp01(mixTime_ / mixDuration) : 1; }

    std::int64_t laps_ = 0;
    float mixTime_ = 0;
};

class SkeletonState final : public Object {
public:
    static constexpr int kTracks = 8;

    static void Describe(Class<SkeletonState>& c);

    explicit SkeletonState(std::shared_ptr<SkeletonData> data) : data_(std::move(data)) {}
    ~SkeletonState() override { DropCallbacks(); }

    // These are an Error for a track or a clip that there is not.
    // In place of what the track plays or has queued.
    std::shared_ptr<SkeletonTrack> Play(int track, std::string_view clipName, bool loop);
    // Once what comes before it has played through.
    std::shared_ptr<SkeletonTrack> Queue(int track, std::string_view clipName, bool loop);
    // Mixes the track out.
    std::shared_ptr<SkeletonTrack> Clear(int track, float mixDuration);
    std::shared_ptr<SkeletonTrack> Current(int track);

    // Runs the tracks' callbacks, which may play and clear.
    void Update(float seconds);
    // The setup pose with all tracks on top.
    void Apply(SkeletonPose& pose);

    // For the owner when it lets go: a script's callback may hold this state in turn.
    void DropCallbacks();

    float timeScale = 1;
    // The mix duration of new plays.
    float defaultMix = 0;

private:
    using Plays = std::vector<std::shared_ptr<SkeletonTrack>>;
    struct Lane {
        // The current play is the last; those before it are being mixed out.
        Plays mixing;
        Plays queued;
    };

    Lane& LaneOf(int track);
    std::shared_ptr<SkeletonTrack> Replace(int track, std::shared_ptr<SkeletonTrack> play);
    static void Begin(Lane& lane, std::shared_ptr<SkeletonTrack> play);
    static void Advance(Lane& lane, float seconds);
    void Blend(SkeletonPose& pose, const SkeletonPose& towards, float amount) const;

    std::shared_ptr<SkeletonData> data_;
    std::array<Lane, kTracks> lanes_;
    SkeletonPose below_;
    SkeletonPose played_;
    SkeletonPose weighted_;
};

}  // namespace tarvo::engine

// Plays one of its animation clips at a time on its scene object, by the game clock. A clip's
// events call the method of their name on the components of that object.
#pragma once

#include <memory>
#include <optional>

#include "engine/animation/animation_clip.h"
#include "engine/scene/component.h"

namespace tarvo::engine {

// How one player plays one clip.
class ClipState final : public Object {
public:
    static void Describe(Class<ClipState>& c);

    explicit ClipState(std::shared_ptr<AnimationClip> played)
        : clip(std::move(played)), loop(clip->Loops()) {}

    const std::shared_ptr<AnimationClip> clip;
    bool loop;
    float time = 0;
    // A negative one plays backwards.
    float speed = 1;
};

class ClipPlayer final : public Component {
public:
    static void Describe(Class<ClipPlayer>& c);

    std::vector<std::shared_ptr<AnimationClip>> Clips() const;
    void SetClips(const std::vector<std::shared_ptr<AnimationClip>>& clips);
    // Null if it has no clip of that name.
    std::shared_ptr<ClipState> GetState(std::string_view clipName) const;

    // Starts a clip over; without a name, the first. False if there is no such clip.
    bool Play(const std::optional<std::string>& clipName = std::nullopt);
    // The pose stays.
    void Stop();
    bool IsPlaying() const { return playing_ != nullptr; }

    void OnEnable() override;
    void OnUpdate() override;

    bool playOnEnable = true;

private:
    void RaiseEvents(const AnimationClip& clip, float from, float to, bool includeFrom, int play);

    std::vector<std::shared_ptr<ClipState>> states_;
    std::shared_ptr<ClipState> playing_;
    // Tells an update that one of its events has stopped or restarted the player.
    int playCount_ = 0;
    bool justStarted_ = false;
};

}  // namespace tarvo::engine

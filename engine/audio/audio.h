// What holds for all sound at once. The device opens when something is first played. Headless, or
// where there is none, the mix is rendered in memory as the engine's unscaled clock advances, so
// positions and "is playing" mean the same everywhere.
#pragma once

#include <span>

#include "engine/base/event.h"
#include "engine/reflect/object.h"

namespace tarvo::engine {

class Audio {
public:
    // Of the mix that is rendered in memory, which is stereo.
    static constexpr int kMixRate = 48'000;

    static void Describe(Class<Audio>& c);

    // Holds every sound where it is, also those that start meanwhile. They count as playing.
    static void SetPaused(bool paused);
    static bool IsPaused() { return paused_; }

    // Raised with each stretch of the mix that is rendered in memory, left and right in turn.
    static Event<std::span<const float>>& OnRendered();

private:
    static inline bool paused_ = false;
};

}  // namespace tarvo::engine

// Keeps a fixed clock from running away while an answer from outside the process is due. Frames on
// that clock are not paced, so a time-out of game seconds could pass during one loopback round
// trip. Whoever waits asks once a frame, and blocks for as long as `Allowance` says.
#pragma once

#include <chrono>
#include <utility>

#include "engine/scene/time.h"

namespace tarvo::engine {

class OutsideWait {
public:
    // Nothing on the real clock. On a fixed one a second at first, so that a prompt answer always
    // arrives in the same frame, and after that the frame's step, which is the pace of real time.
    std::chrono::duration<double> Allowance() {
        if (!Time::IsFixed()) return {};
        const bool isFirst = !std::exchange(hasWaited_, true);
        return std::chrono::duration<double>(isFirst ? 1 : Time::UnscaledDeltaTime());
    }

private:
    bool hasWaited_ = false;
};

}  // namespace tarvo::engine

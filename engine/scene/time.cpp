/*
 * Moves two clocks on once per frame in BeginFrame, a real one and a game one that is scaled and
 * capped, so that code within a frame reads the same values.
 */
#include "engine/scene/time.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/reflect/class.h"

namespace tarvo::engine {
namespace {

// After a stall, or a time in the background, the game goes on where it was instead of leaping.
constexpr double kLongestGameStep = 1.0 / 3;

// A steady clock, so changes to the system's time of day cannot make a step jump or go negative.
const auto kAppStart = std::chrono::steady_clock::now();

}  // namespace

void Time::Describe(Class<Time>& c) {
    c.Summary("The clocks of the frame loop, in seconds.")
        .StaticProperty("now", &Now, "the game clock at this frame's start, which timeScale slows")
        .StaticProperty("deltaTime", &DeltaTime,
                        "how far the game clock moved since the last frame")
        .StaticProperty("unscaledNow", &UnscaledNow,
                        "the clock at this frame's start, which timeScale does not touch")
        .StaticProperty("unscaledDeltaTime", &UnscaledDeltaTime,
                        "how far that clock moved since the last frame")
        .StaticProperty("realTime", &RealTime, "time since the app started, read at this instant")
        .StaticProperty("frame", &Frame, "the number of the running frame, from 1")
        .StaticProperty("timeScale", &TimeScale, &SetTimeScale,
                        "how fast the game clock runs: 1 is real speed, 0 stands it still");
}

double Time::RealTime() {
    // With a fixed step, time stands still between frames.
    if (fixed_) return unscaledNow_;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kAppStart).count();
}

void Time::SetTimeScale(float scale) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(scale >= 0 && scale <= 1000)) throw Error("the time scale must be from 0 to 1000");
    timeScale_ = scale;
}

void Time::SetFixedStep(double seconds) {
    fixed_ = true;
    fixedStep_ = seconds;
}

void Time::BeginFrame() {
    const double step = fixed_ ? fixedStep_ : RealTime() - unscaledNow_;
    // A stall of 2 seconds at scale 0.5 moves the game clock by 1/3 * 0.5, about 0.17, and the
    // unscaled one by the full 2. Fixed steps are not capped.
    const double gameStep = (fixed_ ? step : std::min(step, kLongestGameStep)) * timeScale_;
    ++frame_;
    unscaledNow_ += step;
    now_ += gameStep;
    unscaledDeltaTime_ = static_cast<float>(step);
    deltaTime_ = static_cast<float>(gameStep);
}

}  // namespace tarvo::engine

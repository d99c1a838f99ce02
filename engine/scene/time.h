// The engine's clocks, in seconds. All but real time stand still within a frame.
#pragma once

#include <cstdint>

#include "engine/reflect/object.h"

namespace tarvo::engine {

class Time {
public:
    static void Describe(Class<Time>& c);

    // The game clock and its step, both scaled by the time scale.
    static double Now() { return now_; }
    static float DeltaTime() { return deltaTime_; }

    static double UnscaledNow() { return unscaledNow_; }
    static float UnscaledDeltaTime() { return unscaledDeltaTime_; }

    // Since the app started, read at this instant.
    static double RealTime();

    // The number of the running frame, from 1; 0 before the first.
    static std::int64_t Frame() { return frame_; }

    static float TimeScale() { return timeScale_; }
    static void SetTimeScale(float scale);

    // Moves every clock, real time included, by exactly this much a frame. A run is then
    // reproducible, and work on other threads is waited for instead of raced against.
    static void SetFixedStep(double seconds);
    static bool IsFixed() { return fixed_; }

    // For the frame loop.
    static void BeginFrame();

private:
    static inline double now_ = 0;
    static inline double unscaledNow_ = 0;
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float timeScale_ = 1;
    static inline std::int64_t frame_ = 0;
    static inline double fixedStep_ = 0;
    static inline bool fixed_ = false;
};

}  // namespace tarvo::engine

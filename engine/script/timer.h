// The scripts' timers, on the scaled game clock: `Engine.Timer.After(2, function() end)`.
#pragma once

#include <cstdint>

#include "engine/base/callback.h"
#include "engine/reflect/object.h"

namespace tarvo::engine {

class Timer {
public:
    using Id = std::int64_t;

    static void Describe(Class<Timer>& c);

    static Id After(double seconds, Action<> callback);
    // At most once a frame, however short the interval.
    static Id Every(double seconds, Action<> callback);
    static void Cancel(Id id);

    // The earliest first. Timers of a closed VM are dropped.
    static void CallDue();
};

}  // namespace tarvo::engine

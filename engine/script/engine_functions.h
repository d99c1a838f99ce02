// The functions of the `Engine` table that belong to no class, and the waits that they make.
#pragma once

#include <optional>

#include "engine/reflect/object.h"
#include "engine/scene/routine.h"

namespace tarvo::engine {

// Something that a script's coroutine can wait for: `Engine.Yield(Engine.Seconds(1))`.
class Wait final : public Object {
public:
    static void Describe(Class<Wait>& c);

    // Without a time, for the end of the frame.
    explicit Wait(std::optional<double> seconds) : seconds_(seconds) {}
    // For the end of a routine, which runs when this is first waited for.
    explicit Wait(Routine routine) : routine_(std::move(routine)) {}

    Routine Begin();

private:
    std::optional<double> seconds_;
    std::optional<Routine> routine_;
};

struct EngineFunctions {
    static void Describe(Class<EngineFunctions>& c);
};

}  // namespace tarvo::engine

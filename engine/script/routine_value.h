// Lets a described function return a Routine. The script gets a wait, and the routine runs when it
// is yielded: `Engine.Yield(fade:YieldPlay())`. Include this header from source files only.
#pragma once

#include "engine/reflect/class.h"
#include "engine/script/engine_functions.h"

namespace tarvo::engine {

template <>
struct Convert<Routine> {
    static constexpr Shape shape = Convert<Wait>::shape;
    static Value To(Routine routine) { return ToValue(std::make_shared<Wait>(std::move(routine))); }
};

}  // namespace tarvo::engine

// The framework's way to the engine log, by how bad a failure is.
#pragma once

#include "framework/core/prelude.h"

namespace tarvo {

struct ExceptionHandler {
    static void HandleNormalException(std::string_view text) { Log::Error(text); }
    // The app cannot work after this one.
    static void HandleWorseException(std::string_view text) { Log::Error(text); }
    // A broken invariant.
    static void HandleImpossible(std::string_view text) { Log::Error(text); }
    static void HandleWarn(std::string_view text) { Log::Message(text); }
};

}  // namespace tarvo

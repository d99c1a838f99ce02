/*
 * Words the error that Has logs the first time it finds a part missing.
 */
#include "framework/ui/controls/required_parts.h"

#include <fmt/core.h>

#include "engine/reflect/type.h"

namespace tarvo {

void RequiredParts::Report(const Component& owner, std::string_view name) {
    Log::Error(fmt::format("{} on \"{}\" has no {}", owner.GetType().name, owner.Name(), name));
}

}  // namespace tarvo

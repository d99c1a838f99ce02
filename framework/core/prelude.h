// What nearly all of the framework builds on, with the engine's names in scope.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/event.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"

namespace tarvo {

using namespace engine;

}  // namespace tarvo

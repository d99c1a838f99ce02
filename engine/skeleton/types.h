#pragma once

#include "engine/reflect/type.h"

namespace tarvo::engine {

// The described types of this folder. Scripts find those that BindCustom lists.
TypeList SkeletonTypes();

}  // namespace tarvo::engine

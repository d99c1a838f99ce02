#pragma once

#include "engine/reflect/type.h"

namespace tarvo {

// The described types of this folder. Scripts find those that BindCustom lists.
engine::TypeList GraphicTypes();

}  // namespace tarvo

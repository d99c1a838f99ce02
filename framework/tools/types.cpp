#include "framework/tools/types.h"

#include "engine/reflect/class.h"
#include "framework/tools/orvex_break_point.h"

namespace tarvo {

TypeList ToolTypes() { return TypesOf<OrvexBreakPoint>(); }

}  // namespace tarvo

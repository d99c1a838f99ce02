/*
 * Gathers the start-up component, the script host and the script helper into one type list.
 */
#include "framework/app/types.h"

#include "engine/reflect/class.h"
#include "framework/app/lua_helper.h"
#include "framework/app/orvex_entry.h"
#include "framework/app/tarvo_begin.h"

namespace tarvo {

TypeList AppTypes() { return TypesOf<TarvoBegin, OrvexEntry, LuaHelper>(); }

}  // namespace tarvo

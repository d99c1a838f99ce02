// Which classes scripts can reach by name, and the order in which they are bound.
#pragma once

#include <span>

#include "framework/core/lua_svr.h"

namespace tarvo {

// The classes that are globals: the framework's own, and those of the libraries beside it.
struct BindCustom {
    static std::span<const std::string_view> ClassNames();
    static std::vector<Binder> GetBindList();
};

// The engine's list, the base UI library's, then BindCustom.
std::vector<Binder> AllBinders();

}  // namespace tarvo

#include "engine/script/missed_names.h"

#include <fmt/core.h>

#include <regex>
#include <utility>
#include <vector>

#include "engine/base/near_names.h"

namespace tarvo::engine {
namespace {

// Scripts run on the main thread, and a miss matters only until the error that follows it.
struct Miss {
    const Type* type = nullptr;
    std::string name;
    // "file:line" of the script that missed, as Lua puts it in front of an error, and the function
    // that it was in.
    std::string place;
    const void* function = nullptr;
};
thread_local Miss missedMember;
thread_local Miss missedGlobal;

// Where the script function that called the native one running now is.
Miss CallerMiss(lua_State* L, const Type* type, std::string name) {
    lua_Debug where;
    if (!lua_getstack(L, 1, &where) || !lua_getinfo(L, "Slf", &where)) return {};
    const void* const function = lua_topointer(L, -1);
    lua_pop(L, 1);
    if (where.currentline < 0) return {};
    return {type, std::move(name), fmt::format("{}:{}", where.short_src, where.currentline),
            function};
}

std::vector<std::string> MemberNames(const Type& type) {
    std::vector<std::string> names;
    for (const Type* owner : type.lineage) {
        for (const Member& member : owner->members) {
            if (member.Has(kHidden) || member.role == Member::Role::Constructor) continue;
            names.emplace_back(member.name);
        }
    }
    return names;
}

// With `tablesOnly`, the classes and the namespaces that hold more.
std::vector<std::string> GlobalNames(lua_State* L, bool tablesOnly) {
    std::vector<std::string> names;
    lua_pushglobaltable(L);
    for (lua_pushnil(L); lua_next(L, -2); lua_pop(L, 1)) {
        if (lua_type(L, -2) == LUA_TSTRING && (!tablesOnly || lua_istable(L, -1))) {
            names.emplace_back(lua_tostring(L, -2));
        }
    }
    lua_pop(L, 1);
    return names;
}

int NoteMissedGlobal(lua_State* L) {
    if (lua_type(L, 2) == LUA_TSTRING) missedGlobal = CallerMiss(L, nullptr, lua_tostring(L, 2));
    return 0;
}

}  // namespace

std::string NearestMember(const Type& type, std::string_view name) {
    return DidYouMean(name, MemberNames(type));
}

void NoteMissedMember(lua_State* L, const Type& type, int key) {
    if (lua_type(L, key) != LUA_TSTRING) return;
    missedMember = CallerMiss(L, &type, lua_tostring(L, key));
}

void WatchMissedGlobals(lua_State* L) {
    lua_pushglobaltable(L);
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, &NoteMissedGlobal);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
}

// The error ends what the script was doing there: what it missed is of no use afterwards.
std::string NoteOnScriptError(lua_State* L, std::string_view error) {
    static const std::regex kNilUse(R"(attempt to (?:call|index) a nil value \((\w+) '(\w+)'\))");
    const Miss member = std::exchange(missedMember, {});
    missedGlobal = {};
    std::match_results<std::string_view::const_iterator> use;
    if (!std::regex_search(error.begin(), error.end(), use, kNilUse)) return "";
    const std::string kind = use[1], name = use[2];
    if (kind == "global") return DidYouMean(name, GlobalNames(L, false));
    const bool isThisMiss = member.type && member.name == name && !member.place.empty() &&
                            error.starts_with(member.place + ":");
    if ((kind != "method" && kind != "field") || !isThisMiss) return "";
    return fmt::format(": {} has no member {}{}", member.type->name, name,
                       NearestMember(*member.type, name));
}

std::string NoteOnNilClass(lua_State* L) {
    const Miss here = CallerMiss(L, nullptr, "");
    if (missedGlobal.name.empty() || missedGlobal.place != here.place ||
        missedGlobal.function != here.function) {
        return "";
    }
    return fmt::format(" (the global {} is nil{})", missedGlobal.name,
                       DidYouMean(missedGlobal.name, GlobalNames(L, true)));
}

}  // namespace tarvo::engine

/*
 * Builds one Lua state over its own allocator and ties it to the engine: output, modules, native
 * types and the release of handles. The state's extra space holds a pointer to the link, through
 * which finalisers, coroutines and handles find their VM. Source and modules pass through Compile,
 * which throws an Error, and then CallLogged, whose bool tells whether the chunk ran. Closing sets
 * the link's main pointer to null first, and State, NoteNativeBytes and the finaliser go by that
 * null.
 */
#include "engine/script/vm.h"

#include <fmt/core.h>

#include <algorithm>
#include <climits>

#include "engine/base/random.h"
#include "engine/reflect/class.h"
#include "engine/script/binding.h"
#include "engine/script/interrupt.h"
#include "engine/script/missed_names.h"
#include "engine/script/output.h"
#include "engine/script/stack.h"
#include "engine/script/value_types.h"
#include "engine/script/vm_link.h"
#include "engine/script/vm_memory.h"

namespace tarvo::engine {
namespace {

// `module("a.b.c")` makes the global tables a, a.b and a.b.c where they are absent and sets
// `_PACKAGE` to "a.b.". Level 2 in `getinfo` is the direct caller of `module`, so it must be
// called from the chunk whose environment it is to replace. A path that runs into a value that is
// not a table is an error.
constexpr std::string_view kExtensions = R"lua(
local getinfo, getupvalue, upvaluejoin = debug.getinfo, debug.getupvalue, debug.upvaluejoin
local loaded, globals = package.loaded, _G

local function tableAt(path)
    local at = globals
    for part in path:gmatch("[^.]+") do
        if rawget(at, part) == nil then rawset(at, part, {}) end
        at = rawget(at, part)
        if type(at) ~= "table" then error("name conflict for module '" .. path .. "'", 3) end
    end
    return at
end

function module(name, ...)
    local m = loaded[name]
    if type(m) ~= "table" then
        m = tableAt(name)
        loaded[name] = m
    end
    m._M, m._NAME, m._PACKAGE = m, name, name:match("^(.*%.)") or ""

    -- A chunk's first upvalue is its environment. It gets a new one, so that the functions
    -- which it has made so far keep theirs.
    local chunk = getinfo(2, "f").func
    if getupvalue(chunk, 1) then upvaluejoin(chunk, 1, function() return m end, 1) end

    for _, option in ipairs({...}) do
        if type(option) == "function" then option(m) end
    end
    return m
end

function package.seeall(m)
    local metatable = getmetatable(m) or {}
    metatable.__index = globals
    setmetatable(m, metatable)
end
)lua";

int Print(lua_State* L) {
    std::string line;
    for (int i = 1, count = lua_gettop(L); i <= count; ++i) {
        std::size_t size = 0;
        // The text belongs to a string that luaL_tolstring leaves on the stack, so it is copied
        // into the line before the pop. The size keeps zero bytes inside a string.
        const char* const text = luaL_tolstring(L, i, &size);
        line.append(i > 1 ? "\t" : "").append(text, size);
        lua_pop(L, 1);
    }
    ScriptOutput::Message(line);
    return 0;
}

// Leaves the chunk's function on top of the stack. The "=" has Lua show the name as it stands in
// messages, not as a piece of quoted source.
void Compile(lua_State* L, ByteView chunk, const std::string& chunkName) {
    const std::string_view text = AsText(chunk);
    if (luaL_loadbuffer(L, text.data(), text.size(), ("=" + chunkName).c_str()) != LUA_OK) {
        throw Error(lua_tostring(L, -1));
    }
}

// Pushes the module's chunk, if there is such a module.
bool CompileModule(lua_State* L, const std::string& module) {
    // Declared outside the try so that the handler can tell the two failures apart: still empty,
    // the loader itself threw; filled, the chunk did not compile, and only then is onUncaught
    // told.
    std::optional<Bytes> chunk;
    try {
        chunk = Vm::loader(module);
        if (chunk) Compile(L, *chunk, module);
        return chunk.has_value();
    } catch (const Error& failure) {
        // A chunk that does not compile is the fault of the module's own source.
        if (chunk && ScriptOutput::onUncaught)
            ScriptOutput::onUncaught(failure.what(), {"=" + module});
        throw Error(fmt::format("module '{}' cannot be loaded: {}", module, failure.what()));
    }
}

// One value goes back either way: a function, which `require` takes as the module's loader, or a
// string, which it adds to its "not found" message.
int SearchModule(lua_State* L) {
    const std::string module = luaL_checkstring(L, 1);
    return Protect(L, [&] {
        if (!CompileModule(L, module)) lua_pushstring(L, "no downloaded or shipped script file");
        return 1;
    });
}

// Modules come from `package.preload` and the loader hook, and from no path on the device.
void ReplaceSearchers(lua_State* L) {
    const StackGuard guard(L);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "searchers");
    // Of Lua's four standard searchers this clears 4, 3 and 2 and keeps 1, which looks in
    // `package.preload`. `require` stops at the first nil, so the new one has to go in slot 2,
    // with no gap before it.
    for (auto i = static_cast<lua_Integer>(lua_rawlen(L, -1)); i > 1; --i) {
        lua_pushnil(L);
        lua_rawseti(L, -2, i);
    }
    lua_pushcfunction(L, &SearchModule);
    lua_rawseti(L, -2, 2);
}

// Only its address matters, as a registry key that nothing else can have.
const char kCollectionWatchKey = 0;

// An empty value that only its finaliser makes use of: it comes at the end of each collection,
// and makes the next one's.
void WatchCollections(lua_State* L) {
    lua_newuserdatauv(L, 0, 0);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kCollectionWatchKey);
    // Lua marks a value for finalisation only if its metatable already has `__gc` at this moment.
    // The pop that follows leaves the value unreachable, so the next collection finds it.
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
}

int OnCollection(lua_State* L) {
    VmLink& link = VmLink::Of(L);
    // A closing VM finalises everything, and is owed nothing more.
    if (!link.main) return 0;
    // Only a flag, as a finaliser can run in the midst of any allocation; ReleaseQueued does the
    // trimming later.
    link.isCacheTrimDue = true;
    WatchCollections(L);
    return 0;
}

void CreateRegistryTables(lua_State* L) {
    lua_newtable(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kClassOfTableKey);

    lua_newtable(L);
    lua_newtable(L);
    // Weak values let the collector take a cached value that nothing else refers to; a strong
    // table would keep it alive for as long as its entry stood.
    lua_pushstring(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kObjectCacheKey);

    lua_newtable(L);
    lua_pushcfunction(L, &OnCollection);
    lua_setfield(L, -2, "__gc");
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kCollectionWatchKey);
    WatchCollections(L);
}

// Lua's own library would print the message of an error that no call protects before it aborts;
// so does this one, into the log.
int Panic(lua_State* L) {
    // Null when the error is neither a string nor a number, a table for instance; hence the "?".
    const char* const message = lua_tostring(L, -1);
    ScriptOutput::Error(fmt::format("an unprotected script error: {}", message ? message : "?"));
    return 0;
}

// As Lua's own library does it, into the log: `warn("@on")` and `warn("@off")` switch them.
void Warn(void* link, const char* piece, int isContinued) {
    VmLink& self = *static_cast<VmLink*>(link);
    const std::string_view text(piece);
    // A control message counts only when it comes whole and no earlier piece is waiting. Any other
    // than the two is dropped. Pieces "a" and "b" otherwise gather into one warning, "ab", and the
    // switch is looked at when the last arrives.
    if (self.warning.empty() && !isContinued && text.starts_with('@')) {
        if (text == "@on") self.isWarning = true;
        if (text == "@off") self.isWarning = false;
        return;
    }
    self.warning += text;
    if (isContinued) return;
    if (self.isWarning) ScriptOutput::Warning("Lua warning: " + self.warning);
    self.warning.clear();
}

// Lua seeds `math.random` from the clock; a run that was given a seed draws the same numbers.
void SeedMathRandom(lua_State* L) {
    const std::optional<std::uint32_t> seed = Random::GivenSeed();
    if (!seed) return;
    lua_getglobal(L, "math");
    lua_getfield(L, -1, "randomseed");
    lua_pushinteger(L, *seed);
    lua_call(L, 1, 0);
    lua_pop(L, 1);
}

}  // namespace

void Vm::Describe(Class<Vm>& c) {
    c.Summary("A script VM; scripts see it only as the one that runs them.");
}

Vm::Vm() : memory_(std::make_unique<VmMemory>()), link_(std::make_shared<VmLink>()) {
    lua_State* const L = link_->main = lua_newstate(&VmMemory::Allocate, memory_.get());
    if (!L) throw Error("there is no memory for a script VM");
    lua_atpanic(L, &Panic);
    lua_setwarnf(L, &Warn, link_.get());
    *static_cast<VmLink**>(lua_getextraspace(L)) = link_.get();
    // The link is in the extra space before any coroutine can exist. Lua copies the main thread's
    // extra space into each new one, which is what lets VmLink::Of work from there.
    luaL_openlibs(L);
    SeedMathRandom(L);
    WatchMissedGlobals(L);
    ScriptInterrupt::FollowCoroutines(L);
    lua_register(L, "print", &Print);
    ReplaceSearchers(L);
    CreateRegistryTables(L);
    CreateValueMetatables(L);
}

Vm::~Vm() { Close(); }

void Vm::Close() {
    // The pointer is cleared before lua_close, so that finalisers run by the closing see a closed
    // VM and OnCollection makes no new watcher. A second call, such as the destructor's, finds
    // null and does nothing.
    if (lua_State* const L = std::exchange(link_->main, nullptr)) lua_close(L);
}

lua_State* Vm::State() const {
    if (!link_->main) throw Error("the script VM is closed");
    return link_->main;
}

void Vm::Bind(const Type& type, std::string_view scope) {
    lua_State* const L = State();
    const StackGuard guard(L);
    // The type's own scope wins over the argument.
    PushScope(L, type.scope.empty() ? scope : type.scope);
    lua_pushstring(L, type.name.c_str());
    PushClassTable(L, type);
    lua_rawset(L, -3);
}

void Vm::BindFunctions(const Type& type, std::string_view scope) {
    lua_State* const L = State();
    const StackGuard guard(L);
    PushScope(L, scope);
    for (const Member& member : type.members) {
        PushMethod(L, member);
        lua_setfield(L, -2, member.name);
    }
}

void Vm::BindValueTypes() {
    for (const Type* type : ValueTypes()) Bind(*type);
    lua_State* const L = State();
    const StackGuard guard(L);
    SpeedUpValueConstructors(L);
}

void Vm::OpenExtensions() { Run(AsBytes(kExtensions), "extensions"); }

bool Vm::Run(ByteView chunk, const std::string& chunkName) {
    lua_State* const L = State();
    const StackGuard guard(L);
    Compile(L, chunk, chunkName);
    return CallLogged(L, 0, 0);
}

bool Vm::RunModule(const std::string& module) {
    lua_State* const L = State();
    const StackGuard guard(L);
    if (!CompileModule(L, module)) throw Error(fmt::format("module '{}' not found", module));
    // The chunk gets its name as `...`, as `require` would give it. Nothing here looks in
    // `package.loaded`, so a second call compiles and runs the chunk again.
    lua_pushstring(L, module.c_str());
    return CallLogged(L, 1, 0);
}

void Vm::SetGlobal(const char* name, const Value& value) {
    lua_State* const L = State();
    const StackGuard guard(L);
    lua_pushglobaltable(L);
    lua_pushstring(L, name);
    Push(L, value);
    lua_rawset(L, -3);
}

void Vm::NoteNativeBytes(std::size_t bytes) {
    constexpr std::size_t kKiB = 1024;
    if (!link_->main) return;
    unnotedBytes_ += bytes;
    if (unnotedBytes_ < kKiB) return;
    // With 100 bytes left over and 2500 new ones, 2600 make a step of 2 KiB and leave 552 for next
    // time. Less than 1 KiB returns above, since Lua takes a step of 0 as a request for a basic
    // step. The clamp is there because lua_gc takes an int.
    const auto kib = static_cast<int>(std::min<std::size_t>(unnotedBytes_ / kKiB, INT_MAX));
    unnotedBytes_ %= kKiB;
    lua_gc(link_->main, LUA_GCSTEP, kib);
}

void Vm::ReleaseQueued() {
    lua_State* const L = State();
    {
        const std::lock_guard lock(link_->mutex);
        // Handles on other threads add to this list under the same mutex. luaL_unref runs no
        // finaliser, so no handle can go here and lock it again.
        for (const int reference : link_->released) luaL_unref(L, LUA_REGISTRYINDEX, reference);
        link_->released.clear();
    }
    // Outside the lock: what it allocates may run finalisers that release handles.
    TrimObjectCache(L);
}

}  // namespace tarvo::engine

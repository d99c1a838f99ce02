/*
 * Carries values between the Lua stack and the engine's Value, and calls script functions so that
 * their errors are logged. Read checks a stack slot against a Shape and grades the match as a Fit;
 * ReadOwned and ReadAny serve where the value must outlast the slot. Lists and maps recurse,
 * through ReadOwned on the way in and Push on the way out. Objects go through one cache in the
 * registry, whose growth is judged by counters in VmLink that PushObject, CollectObjectBox and
 * TrimObjectCache share.
 */
#include "engine/script/stack.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "engine/base/error.h"
#include "engine/script/binding.h"
#include "engine/script/interrupt.h"
#include "engine/script/missed_names.h"
#include "engine/script/output.h"
#include "engine/script/repeated_errors.h"
#include "engine/script/vm_link.h"

namespace tarvo::engine {
namespace {

// lua_checkstack reports failure by its result, where luaL_checkstack would raise a Lua error, so
// a nesting too deep for the stack ends in the engine's own Error.
void MakeRoom(lua_State* L) {
    if (!lua_checkstack(L, LUA_MINSTACK)) throw Error("the script stack is full");
}

// The view points into Lua's own string and holds only while that string is reachable.
// lua_tolstring also turns a number into a string in place, which is why ReadMap tests a key's
// type first: a key changed in mid-walk would confuse lua_next.
std::string_view TextAt(lua_State* L, int index) {
    std::size_t size = 0;
    const char* const text = lua_tolstring(L, index, &size);
    return {text, size};
}

const Type* ClassAt(lua_State* L, int index) {
    if (!lua_istable(L, index)) return nullptr;
    // A relative index would point elsewhere after the pushes below.
    index = lua_absindex(L, index);
    const StackGuard guard(L);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kClassOfTableKey);
    lua_pushvalue(L, index);
    lua_rawget(L, -2);
    // The registry table maps a class table to its Type. For a table that is no class the lookup
    // gives nil, and lua_touserdata makes that null.
    return static_cast<const Type*>(lua_touserdata(L, -1));
}

// `index` must be absolute, since the nil pushed here would shift a relative one. The guard also
// drops the key and value that lua_next leaves when there is an entry.
bool IsEmptyTable(lua_State* L, int index) {
    const StackGuard guard(L);
    lua_pushnil(L);
    return lua_next(L, index) == 0;
}

Fit ReadList(lua_State* L, int index, const Shape& element, Value& out) {
    const auto length = static_cast<lua_Integer>(lua_rawlen(L, index));
    // A table with length 0 but with entries has only other keys and is no list; `{}` passes as an
    // empty one.
    if (length == 0 && !IsEmptyTable(L, index)) return Fit::None;
    // A table with holes may give a length that is out of all proportion to its size.
    constexpr lua_Integer kLongestList = 1 << 24;
    if (length > kLongestList) return Fit::None;
    Value::List items;
    Fit worst = Fit::Exact;
    for (lua_Integer i = 1; i <= length && worst != Fit::None; ++i) {
        const StackGuard guard(L);
        lua_rawgeti(L, index, i);
        // The list fits as well as its worst item: for integers, `{1, "2"}` gives Exact, then
        // Loose, so Loose. The item is read as owned because the guard pops it at the end of each
        // turn.
        worst = std::min(worst, ReadOwned(L, -1, element, items.emplace_back()));
    }
    out = Value(std::move(items));
    return worst;
}

Fit ReadMap(lua_State* L, int index, const Shape& element, Value& out) {
    const StackGuard guard(L);
    Value::Map entries;
    for (lua_pushnil(L); lua_next(L, index); lua_pop(L, 1)) {
        // An early return leaves the walk's key and value on the stack, and the guard takes them
        // off. `out` is set only once every entry has fitted.
        if (lua_type(L, -2) != LUA_TSTRING) return Fit::None;
        Value& item = entries.emplace_back(std::string(TextAt(L, -2)), Value()).second;
        if (ReadOwned(L, -1, element, item) == Fit::None) return Fit::None;
    }
    out = Value(std::move(entries));
    return Fit::Exact;
}

// A Vector2 and a Vector3 stand in for each other.
Fit ReadFloats(lua_State* L, int index, Kind wanted, Value& out) {
    const FloatsBox* const box = ToBox<FloatsBox>(L, index);
    if (!box) return Fit::None;
    // Set before the fit is known, so `out` means nothing when the answer is None.
    out = Value(wanted, box->floats);
    if (box->GetKind() == wanted) return Fit::Exact;
    const auto isPoint = [](Kind kind) { return kind == Kind::Vector2 || kind == Kind::Vector3; };
    return isPoint(box->GetKind()) && isPoint(wanted) ? Fit::Loose : Fit::None;
}

Fit ReadBytes(lua_State* L, int index, Value& out) {
    if (const BytesBox* box = ToBox<BytesBox>(L, index)) {
        out = Value(box->bytes);
        return Fit::Exact;
    }
    if (lua_type(L, index) != LUA_TSTRING) return Fit::None;
    out = Value(std::make_shared<Bytes>(ToBytes(TextAt(L, index))));
    // Loose ranks below the Exact that a string gets where Text is wanted.
    return Fit::Loose;
}

template <class Box>
void PushBox(lua_State* L, Box box, Kind kind) {
    // The box is built before it gets its metatable, so that no metamethod can meet raw memory.
    new (lua_newuserdatauv(L, sizeof(Box), 0)) Box(std::move(box));
    lua_rawgetp(L, LUA_REGISTRYINDEX, MetatableKey(kind));
    lua_setmetatable(L, -2);
}

// The cache is weak, and makes an object the same script value for as long as a script can tell.
void PushObject(lua_State* L, Object& object) {
    // Must come before the cache is fetched, as it may put a new table in its place in the
    // registry.
    TrimObjectCache(L);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kObjectCacheKey);
    if (lua_rawgetp(L, -1, &object) == LUA_TNIL) {
        lua_pop(L, 1);
        // The cache is keyed by address. The box shares ownership of the object, so the address
        // cannot pass to another object while the box holds it.
        ObjectBox box{.object = object.shared_from_this()};
        PushInstanceMetatable(L, box.ObjectType());
        new (lua_newuserdatauv(L, sizeof box, 0)) ObjectBox(std::move(box));
        lua_insert(L, -2);
        lua_setmetatable(L, -2);
        // The stack is now the cache and the value; a second copy of the value goes into the cache
        // at -3, and the first stays as the result.
        lua_pushvalue(L, -1);
        lua_rawsetp(L, -3, &object);
        VmLink& link = VmLink::Of(L);
        ++link.objectValuesCached;
        ++link.objectValuesAlive;
    }
    lua_remove(L, -2);
}

void PushList(lua_State* L, const Value::List& items) {
    // Each level of nesting keeps its table on the stack while its items are pushed, so room is
    // asked for at each level.
    MakeRoom(L);
    lua_createtable(L, static_cast<int>(items.size()), 0);
    lua_Integer index = 0;
    for (const Value& item : items) {
        Push(L, item);
        lua_rawseti(L, -2, ++index);
    }
}

void PushMap(lua_State* L, const Value::Map& entries) {
    MakeRoom(L);
    lua_createtable(L, 0, static_cast<int>(entries.size()));
    for (const auto& [key, item] : entries) {
        Push(L, key);
        Push(L, item);
        lua_rawset(L, -3);
    }
}

// An error that comes of a miss (a misspelt member, a nil global) says what was meant.
int LogWithTraceback(lua_State* L) {
    // Noted before luaL_tolstring pushes its text form. An error that is no string, such as a
    // table, is passed on unchanged for the caller to examine.
    const bool isText = lua_type(L, 1) == LUA_TSTRING;
    std::string message = luaL_tolstring(L, 1, nullptr);
    message += NoteOnScriptError(L, message);
    // Level 1 leaves this handler out of the traceback. The handler runs before the stack unwinds,
    // so the functions that failed are still there, for SourcesOnStack as well.
    luaL_traceback(L, L, message.c_str(), 1);
    RepeatedErrors::Write(TextAt(L, -1));
    if (ScriptOutput::onUncaught) ScriptOutput::onUncaught(TextAt(L, -1), SourcesOnStack(L));
    if (isText)
        lua_pushstring(L, message.c_str());
    else
        lua_pushvalue(L, 1);
    return 1;
}

}  // namespace

int CollectObjectBox(lua_State* L) {
    // A box that holds no object is not counted down, which keeps the count right if the finaliser
    // is called on it again.
    if (const ObjectBox* const box = ToBox<ObjectBox>(L, 1); box && box->object) {
        --VmLink::Of(L).objectValuesAlive;
    }
    return CollectBox<ObjectBox>(L);
}

void TrimObjectCache(lua_State* L) {
    // Some room to spare, so that a small VM is not built again for a handful of values.
    constexpr std::size_t kSpare = 1024;
    VmLink& link = VmLink::Of(L);
    // The flag is cleared even if the cache then proves small enough, so most pushes pay only for
    // this test.
    if (!std::exchange(link.isCacheTrimDue, false)) return;
    // With 100 values alive the limit is 2 * 100 + 1024 = 1224: at 1223 cached the table stays, at
    // 1224 it is rebuilt.
    if (link.objectValuesCached < 2 * link.objectValuesAlive + kSpare) return;
    const StackGuard guard(L);
    luaL_checkstack(L, 5, "the object cache");
    // No collection step, and so no finaliser that might make a value, while the tables are walked
    // and filled. Lua's errors unwind as exceptions, so the collector goes on whatever happens.
    struct Pause {
        explicit Pause(lua_State* L) : L(L), wasRunning(lua_gc(L, LUA_GCISRUNNING) != 0) {
            lua_gc(L, LUA_GCSTOP);
        }
        ~Pause() {
            // A collector that was already stopped stays stopped.
            if (wasRunning) lua_gc(L, LUA_GCRESTART);
        }
        lua_State* L;
        bool wasRunning;
    };
    const Pause pause(L);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kObjectCacheKey);
    const int old = lua_gettop(L);
    // The values that a collection has cleared are gone from the table already, even those whose
    // finalisers have yet to come.
    int entries = 0;
    // Counted first, so that the new table is made at its full size and need not grow while it is
    // filled.
    for (lua_pushnil(L); lua_next(L, old); lua_pop(L, 1)) ++entries;
    lua_createtable(L, 0, entries);
    // The weakness of the cache lies in its metatable; without it the new table would keep every
    // object alive.
    lua_getmetatable(L, old);
    lua_setmetatable(L, -2);
    for (lua_pushnil(L); lua_next(L, old); lua_pop(L, 1)) {
        // Both are copied because lua_rawset pops its key and value, while lua_next still needs
        // the key. The new table is at `old + 1`.
        lua_pushvalue(L, -2);
        lua_pushvalue(L, -2);
        lua_rawset(L, old + 1);
    }
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kObjectCacheKey);
    link.objectValuesCached = static_cast<std::size_t>(entries);
}

const void* MetatableKey(Kind valueKind) {
    // Only the addresses matter: each kind before Any has a byte of its own, whose address is its
    // registry key.
    static const char keys[static_cast<int>(Kind::Any)] = {};
    return &keys[static_cast<int>(valueKind)];
}

// For Text and Object, `out` borrows from the script's value and must not outlast it; ReadOwned is
// for keeping. On None, `out` is not to be used.
Fit Read(lua_State* L, int index, const Shape& shape, Value& out) {
    const int type = lua_type(L, index);
    // Covers an absent argument as well, since LUA_TNONE is below LUA_TNIL. `out` is left as it
    // was.
    if (type <= LUA_TNIL) return shape.nullable ? Fit::Loose : Fit::None;
    switch (shape.kind) {
        case Kind::Bool:
            if (type != LUA_TBOOLEAN) return Fit::None;
            out = lua_toboolean(L, index) != 0;
            return Fit::Exact;
        // As in Lua's own functions, a string that Lua reads as a number serves as one.
        case Kind::Integer: {
            int isWhole = 0;
            const bool isNumeric = type == LUA_TNUMBER || type == LUA_TSTRING;
            const lua_Integer integer = isNumeric ? lua_tointegerx(L, index, &isWhole) : 0;
            // 3 and 3.0 pass as Exact and "3" as Loose; 3.5 has no whole value and fails, as does
            // a number that the shape does not admit.
            if (!isWhole || !shape.Admits(integer)) return Fit::None;
            out = integer;
            return type == LUA_TNUMBER ? Fit::Exact : Fit::Loose;
        }
        case Kind::Number: {
            int isNumber = 0;
            const bool isNumeric = type == LUA_TNUMBER || type == LUA_TSTRING;
            const lua_Number number = isNumeric ? lua_tonumberx(L, index, &isNumber) : 0;
            if (!isNumber) return Fit::None;
            out = number;
            // Never Exact, so that for 3 an Integer ranks higher, while 3.5 fits only a Number.
            return Fit::Loose;
        }
        case Kind::Text:
            if (type != LUA_TSTRING) return Fit::None;
            out = Value::Borrow(TextAt(L, index));
            return Fit::Exact;
        case Kind::Bytes: return ReadBytes(L, index, out);
        case Kind::Object: {
            const ObjectBox* const box = ToBox<ObjectBox>(L, index);
            if (!box || box->object->IsDestroyed() || !box->ObjectType().Is(shape.type()))
                return Fit::None;
            out = Value::Borrow(*box->object);
            // The object's own class ranks above a base of it.
            return &box->ObjectType() == &shape.type() ? Fit::Exact : Fit::Loose;
        }
        case Kind::Type: {
            const Type* const named = ClassAt(L, index);
            if (named) out = Value(*named);
            return named ? Fit::Exact : Fit::None;
        }
        case Kind::List:
        case Kind::Map: {
            if (type != LUA_TTABLE) return Fit::None;
            const auto read = shape.kind == Kind::List ? &ReadList : &ReadMap;
            // The index is made absolute because both readers push while they walk.
            return read(L, lua_absindex(L, index), *shape.element, out);
        }
        case Kind::Function:
            if (type != LUA_TFUNCTION) return Fit::None;
            out = Value(MakeHandle(L, index));
            return Fit::Exact;
        case Kind::Any: out = ReadAny(L, index); return Fit::Loose;
        default: return IsFloats(shape.kind) ? ReadFloats(L, index, shape.kind, out) : Fit::None;
    }
}

Fit ReadOwned(lua_State* L, int index, const Shape& shape, Value& out) {
    const Fit fit = Read(L, index, shape, out);
    const bool borrowed = out.GetKind() == Kind::Text || out.GetKind() == Kind::Object;
    // ReadAny reads the slot again, into a string of its own or a shared pointer to the object.
    // For Kind::Any, Read has done so already.
    if (borrowed && shape.kind != Kind::Any) out = ReadAny(L, index);
    return fit;
}

Value ReadAny(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TNONE:
        case LUA_TNIL: return {};
        case LUA_TBOOLEAN: return lua_toboolean(L, index) != 0;
        case LUA_TNUMBER:
            // Lua's two number subtypes stay apart: 3 becomes an Integer, 3.0 a Number.
            return lua_isinteger(L, index) ? Value(lua_tointeger(L, index))
                                           : lua_tonumber(L, index);
        case LUA_TSTRING: return std::string(TextAt(L, index));
        default:
            if (const auto* box = ToBox<ObjectBox>(L, index)) return Value(box->object);
            if (const auto* box = ToBox<FloatsBox>(L, index)) return {box->GetKind(), box->floats};
            if (const auto* box = ToBox<BytesBox>(L, index)) return Value(box->bytes);
            // Functions, plain tables and the rest are kept as handles; a table is not read into a
            // List or Map here.
            return Value(MakeHandle(L, index));
    }
}

std::string TypeNameAt(lua_State* L, int index) {
    if (const auto* box = ToBox<ObjectBox>(L, index)) {
        // Read refuses a destroyed object even of the right class, so the message has to say that
        // this is the reason.
        return (box->object->IsDestroyed() ? "a destroyed " : "") + box->ObjectType().name;
    }
    if (const auto* box = ToBox<FloatsBox>(L, index)) return std::string(NameOf(box->GetKind()));
    if (ToBox<BytesBox>(L, index)) return "Bytes";
    if (const Type* type = ClassAt(L, index)) return "the class " + type->name;
    return lua_isnone(L, index) ? "nothing" : luaL_typename(L, index);
}

std::string Mismatch(lua_State* L, int index, const Shape& shape) {
    if (shape.kind != Kind::Integer || lua_type(L, index) != LUA_TNUMBER) {
        // A table given for a list or map failed by its contents, and "got table" would not tell
        // that.
        const bool isTable = shape.kind != Kind::Function && shape.element && lua_istable(L, index);
        return fmt::format("expected {}, got {}", shape.Name(),
                           isTable ? "a table of something else" : TypeNameAt(L, index));
    }
    // Here the type was right and the value was not, so the value is shown: 300 for a shape from 0
    // to 255 ends in "from 0 to 255, got 300".
    const std::string range = shape.type ? "" : fmt::format(" from {} to {}", shape.min, shape.max);
    return fmt::format("expected {}{}, got {}", shape.Name(), range, lua_tonumber(L, index));
}

// Returns how many values were pushed: one, except for a Tuple, which gives one for each item and
// none when empty. PushList and PushMap count on one per item.
int Push(lua_State* L, const Value& value) {
    switch (const Kind kind = value.GetKind()) {
        case Kind::Nil: lua_pushnil(L); break;
        case Kind::Bool: lua_pushboolean(L, value.AsBool()); break;
        case Kind::Integer: lua_pushinteger(L, value.AsInteger()); break;
        case Kind::Number: lua_pushnumber(L, value.AsNumber()); break;
        case Kind::Text: lua_pushlstring(L, value.AsText().data(), value.AsText().size()); break;
        case Kind::Bytes: PushBox(L, BytesBox{.bytes = value.AsBytes()}, kind); break;
        case Kind::Object: PushObject(L, value.AsObject()); break;
        case Kind::Type: PushClassTable(L, value.AsType()); break;
        case Kind::List: PushList(L, value.AsList()); break;
        case Kind::Map: PushMap(L, value.AsMap()); break;
        case Kind::Tuple:
            MakeRoom(L);
            for (const Value& item : value.AsList()) Push(L, item);
            return static_cast<int>(value.AsList().size());
        case Kind::Function:
        case Kind::Table:
        case Kind::Opaque:
            // Nil takes the place of a handle that cannot be pushed, so that the count of one
            // holds.
            if (!PushHandle(L, *value.AsHandle())) lua_pushnil(L);
            break;
        default: PushBox(L, FloatsBox::Of(kind, value.AsFloats()), kind);
    }
    return 1;
}

bool CallLogged(lua_State* L, int arguments, int results) {
    // The function lies just below its arguments. With 5 values on the stack and 2 arguments it is
    // at 3; the handler goes in at 3 and moves it to 4.
    const int handler = lua_gettop(L) - arguments;
    lua_pushcfunction(L, &LogWithTraceback);
    lua_insert(L, handler);
    // The lambda ends `running` with the call, so that the clean-up and logging below are not
    // noted as a running script.
    const int status = [&] {
        const ScriptInterrupt::Running running(L);
        return lua_pcall(L, arguments, results, handler);
    }();
    lua_remove(L, handler);
    // The handler is not run when memory is out, and cannot log its own failure.
    if (status != LUA_OK && status != LUA_ERRRUN) ScriptOutput::Error(TextAt(L, -1));
    // On failure the error value is left on the stack in place of the results.
    return status == LUA_OK;
}

std::vector<std::string> SourcesOnStack(lua_State* L) {
    std::vector<std::string> sources;
    lua_Debug frame{};
    // Level 0 is the innermost function, which gives the order; native functions are skipped.
    for (int level = 0; lua_getstack(L, level, &frame); ++level) {
        if (lua_getinfo(L, "S", &frame) && frame.what != std::string_view("C"))
            sources.emplace_back(frame.source);
    }
    return sources;
}

int Raise(lua_State* L, std::string_view message) {
    // Drops the arguments before the message is copied, so `message` must not be a view of one of
    // them. Level 1 below is the function that called the native one, which puts the script's line
    // in front.
    lua_settop(L, 0);
    luaL_where(L, 1);
    lua_pushlstring(L, message.data(), message.size());
    lua_concat(L, 2);
    return lua_error(L);
}

// Code under a guard can push up to LUA_MINSTACK values without asking for room itself.
StackGuard::StackGuard(lua_State* L) : state_(L), top_(lua_gettop(L)) { MakeRoom(L); }

}  // namespace tarvo::engine

#include "engine/script/binding.h"

#include <fmt/core.h>

#include <memory>
#include <utility>

#include "engine/base/error.h"
#include "engine/script/light_functions.h"
#include "engine/script/missed_names.h"
#include "engine/script/stack.h"

namespace tarvo::engine {
namespace {

// Room for one call's arguments, without the cost of making more values than it has.
class Arguments {
public:
    Arguments() {}
    Arguments(const Arguments&) = delete;
    ~Arguments() { std::destroy_n(values_, count_); }

    // False if the stack slot does not fit the shape.
    bool Add(lua_State* L, int index, const Shape& shape) {
        Value* const place = values_ + count_++;
        // Integers are the commonest arguments, and the general reader costs as much as the call.
        if (shape.kind == Kind::Integer && lua_isinteger(L, index)) {
            return shape.Admits(std::construct_at(place, lua_tointeger(L, index))->AsInteger());
        }
        return Read(L, index, shape, *std::construct_at(place)) != Fit::None;
    }
    const Value* Data() const { return values_; }

private:
    union {
        Value values_[Function::kMaxParameters];
    };
    std::size_t count_ = 0;
};

// Every failure of a native call passes through here, and gains the name of what was called.
[[gnu::cold, gnu::noinline]] int RaiseFrom(lua_State* L, const Member& member,
                                           const std::exception& failure) {
    return Raise(L, fmt::format("{}.{}: {}", member.owner->name, member.name, failure.what()));
}

[[gnu::cold, gnu::noinline]] int RaiseStored(lua_State* L, const Member& member) {
    try {
        std::rethrow_exception(std::exchange(DirectFailure(), nullptr));
    } catch (const std::exception& failure) {
        return RaiseFrom(L, member, failure);
    }
}

template <class Body>
int ProtectMember(lua_State* L, const Member& member, Body&& body) {
    try {
        return body();
    } catch (const std::exception& failure) {
        return RaiseFrom(L, member, failure);
    }
}

[[noreturn]] void RefuseSelf(lua_State* L, const Member& member) {
    const ObjectBox* const box = ToBox<ObjectBox>(L, 1);
    if (box && box->ObjectType().Is(*member.owner)) {
        throw Error(fmt::format("the {} has been destroyed", box->ObjectType().name));
    }
    throw Error(fmt::format("expected {} as self, got {} (call it with \":\")", member.owner->name,
                            TypeNameAt(L, 1)));
}

// The object in the first slot if the member may be called on it, else null.
Object* FittingSelf(lua_State* L, const Member& member) {
    const ObjectBox* const box = ToBox<ObjectBox>(L, 1);
    if (!box || !box->ObjectType().Is(*member.owner) ||
        (box->object->IsDestroyed() && !member.Has(kOutlivesObject))) [[unlikely]] {
        return nullptr;
    }
    return box->object.get();
}

Object* Self(lua_State* L, const Member& member) {
    if (member.isStatic) return nullptr;
    Object* const self = FittingSelf(L, member);
    if (!self) [[unlikely]] {
        RefuseSelf(L, member);
    }
    return self;
}

// Trailing nils count as left out.
int ArgumentCount(lua_State* L, int first) {
    int last = lua_gettop(L);
    while (last >= first && lua_isnil(L, last)) --last;
    return last - first + 1;
}

// Negative if the arguments do not fit. The right count outweighs any nicety of type.
int Score(lua_State* L, int first, const Function& function) {
    const int wanted = static_cast<int>(function.parameters.size());
    if (ArgumentCount(L, first) > wanted) return -1;
    const int given = lua_gettop(L) - first + 1;
    int score = 1000 - 50 * std::min(std::abs(wanted - given), 19);
    for (int i = 0; i < wanted; ++i) {
        Value value;
        const Fit fit = Read(L, first + i, *function.parameters[i], value);
        if (fit == Fit::None) return -1;
        if (fit == Fit::Exact) ++score;
    }
    return score;
}

[[noreturn]] void RefuseArguments(lua_State* L, int first, const Member& member) {
    std::string given;
    for (int i = first; i <= lua_gettop(L); ++i)
        given += (i > first ? ", " : "") + TypeNameAt(L, i);
    std::string forms;
    for (const Function& function : member.overloads) {
        forms += (forms.empty() ? "" : " or ") + function.ParameterList();
    }
    throw Error(fmt::format("expected the arguments {}, got ({})", forms, given));
}

const Function& Choose(lua_State* L, int first, const Member& member) {
    const Function* best = nullptr;
    int bestScore = -1;
    for (const Function& function : member.overloads) {
        if (const int score = Score(L, first, function); score > bestScore) {
            best = &function;
            bestScore = score;
        }
    }
    if (!best) RefuseArguments(L, first, member);
    return *best;
}

[[noreturn]] void RefuseArgument(lua_State* L, int first, int index, const Shape& shape) {
    const bool isNilClass = shape.kind == Kind::Type && lua_isnil(L, index);
    throw Error(fmt::format("argument {}: {}{}", index - first + 1, Mismatch(L, index, shape),
                            isNilClass ? NoteOnNilClass(L) : ""));
}

// A scalar argument as a direct call takes it; false if the slot does not fit the shape. One call
// into Lua for a number: a string that reads as one serves too, as it does on the general road.
bool ReadScalar(lua_State* L, int index, const Shape& shape, Scalar& out) {
    switch (shape.kind) {
        case Kind::Integer: {
            int isWhole = 0;
            out.integer = lua_tointegerx(L, index, &isWhole);
            return isWhole && shape.Admits(out.integer);
        }
        case Kind::Number: {
            int isNumber = 0;
            out.number = lua_tonumberx(L, index, &isNumber);
            return isNumber != 0;
        }
        case Kind::Bool:
            if (lua_type(L, index) != LUA_TBOOLEAN) return false;
            out.integer = lua_toboolean(L, index);
            return true;
        default: return false;
    }
}

int PushScalar(lua_State* L, const Shape& shape, Scalar value) {
    switch (shape.kind) {
        case Kind::Nil: return 0;
        case Kind::Bool: lua_pushboolean(L, value.integer != 0); return 1;
        case Kind::Number: lua_pushnumber(L, value.number); return 1;
        default: lua_pushinteger(L, value.integer); return 1;
    }
}

const Member& MemberAt(lua_State* L, int index) {
    return *static_cast<const Member*>(lua_touserdata(L, index));
}

int CallMemberOf(lua_State* L, const Member& member) {
    return ProtectMember(L, member, [&] {
        Object* const self = Self(L, member);
        // A constructor is the class table's __call, so it too has something in front.
        const int first = self || member.role == Member::Role::Constructor ? 2 : 1;
        const Function& function =
            member.overloads.size() == 1 ? member.overloads.front() : Choose(L, first, member);

        Arguments arguments;
        int index = first;
        for (const Shape* shape : function.parameters) {
            if (!arguments.Add(L, index, *shape)) [[unlikely]] {
                RefuseArgument(L, first, index, *shape);
            }
            ++index;
        }
        if (lua_gettop(L) >= index && ArgumentCount(L, index) > 0)
            RefuseArguments(L, first, member);

        const Value result = function(self, arguments.Data());
        if (result.GetKind() == Kind::Integer) {
            lua_pushinteger(L, result.AsInteger());
            return 1;
        }
        return function.result->kind == Kind::Nil ? 0 : Push(L, result);
    });
}

int CallMember(lua_State* L) { return CallMemberOf(L, MemberAt(L, lua_upvalueindex(1))); }

}  // namespace

// The road of a member whose one function takes and gives only scalars: no Value is made, and
// nothing is read twice. Whatever it does not expect (a whole float, a wrong or destroyed self, a
// mistake) goes down the general road, which reads it or says what is wrong.
int CallDirect(lua_State* L, const Member& member) {
    const Function& function = member.overloads.front();
    Object* self = nullptr;
    int first = 1;
    if (!member.isStatic) {
        self = FittingSelf(L, member);
        if (!self) [[unlikely]] {
            return CallMemberOf(L, member);
        }
        first = 2;
    }
    Scalar arguments[Function::kMaxParameters];
    const int count = static_cast<int>(function.parameters.size());
    for (int i = 0; i < count; ++i) {
        if (!ReadScalar(L, first + i, *function.parameters[i], arguments[i])) [[unlikely]] {
            return CallMemberOf(L, member);
        }
    }
    if (lua_gettop(L) >= first + count) [[unlikely]] {
        return CallMemberOf(L, member);
    }
    const DirectResult result = function.direct(function, self, arguments);
    if (result.failed) [[unlikely]] {
        return RaiseStored(L, member);
    }
    return PushScalar(L, *function.result, result.value);
}

namespace {

int CallDirectMember(lua_State* L) { return CallDirect(L, MemberAt(L, lua_upvalueindex(1))); }

const Type& TypeAt(lua_State* L, int index) {
    return *static_cast<const Type*>(lua_touserdata(L, index));
}

// The first upvalue maps each name to a method, or to the address of a data member; the second is
// the class. What it lacks is nil, and noted for the error that may follow.
int Index(lua_State* L) {
    lua_pushvalue(L, 2);
    const int found = lua_rawget(L, lua_upvalueindex(1));
    if (found == LUA_TNIL) [[unlikely]] {
        NoteMissedMember(L, TypeAt(L, lua_upvalueindex(2)), 2);
    }
    if (found != LUA_TLIGHTUSERDATA) return 1;
    const Member& member = MemberAt(L, -1);
    return ProtectMember(L, member, [&] {
        Object* const self = Self(L, member);
        if (member.get.direct) {
            const DirectResult value = member.get.direct(member.get, self, nullptr);
            if (value.failed) std::rethrow_exception(std::exchange(DirectFailure(), nullptr));
            return PushScalar(L, *member.get.result, value.value);
        }
        return Push(L, member.get(self));
    });
}

int NewIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TLIGHTUSERDATA) {
        const Type& owner = TypeAt(L, lua_upvalueindex(2));
        const std::string name = luaL_tolstring(L, 2, nullptr);
        return Raise(
            L, fmt::format("{} has no field {}{}", owner.name, name, NearestMember(owner, name)));
    }
    const Member& member = MemberAt(L, -1);
    return ProtectMember(L, member, [&] {
        if (!member.IsAssignable()) throw Error("it is read-only");
        Object* const self = Self(L, member);
        const Shape& shape = *member.set.parameters.front();
        Value value;
        if (Read(L, 3, shape, value) == Fit::None) throw Error(Mismatch(L, 3, shape));
        member.set(self, &value);
        return 0;
    });
}

int ObjectToString(lua_State* L) {
    lua_pushfstring(L, "%s: %p", TypeNameAt(L, 1).c_str(), lua_topointer(L, 1));
    return 1;
}

int RefuseConstruction(lua_State* L) {
    return Raise(L, fmt::format("{} has no constructor", lua_tostring(L, lua_upvalueindex(1))));
}

// Bases first, so that a derived class hides their members.
template <class Predicate>
void AddMembers(lua_State* L, const Type& type, Predicate wanted) {
    for (const Type* owner : type.lineage) {
        for (const Member& member : owner->members) {
            if (member.Has(kHidden) || member.role == Member::Role::Constructor) continue;
            if (!wanted(member)) continue;
            if (member.IsCallable()) {
                PushMethod(L, member);
            } else {
                lua_pushlightuserdata(L, const_cast<Member*>(&member));
            }
            lua_setfield(L, -2, member.name);
        }
    }
}

// Replaces the table of members on the stack with a metatable that serves them.
void WrapInMetatable(lua_State* L, const Type& type) {
    lua_newtable(L);
    lua_pushvalue(L, -2);
    lua_pushlightuserdata(L, const_cast<Type*>(&type));
    lua_pushcclosure(L, &Index, 2);
    lua_setfield(L, -2, "__index");
    lua_insert(L, -2);
    lua_pushlightuserdata(L, const_cast<Type*>(&type));
    lua_pushcclosure(L, &NewIndex, 2);
    lua_setfield(L, -2, "__newindex");
    lua_pushstring(L, type.name.c_str());
    lua_setfield(L, -2, "__metatable");
}

void PushConstructor(lua_State* L, const Type& type) {
    const Member* const constructor = type.FindMethod("new");
    if (constructor && constructor->owner == &type) return PushMethod(L, *constructor);
    lua_pushstring(L, type.name.c_str());
    lua_pushcclosure(L, &RefuseConstruction, 1);
}

// Gives true if the registry has the value, and pushes it; else makes room to build it.
bool PushCached(lua_State* L, const void* key) {
    if (lua_rawgetp(L, LUA_REGISTRYINDEX, key) != LUA_TNIL) return true;
    lua_pop(L, 1);
    luaL_checkstack(L, LUA_MINSTACK, nullptr);
    return false;
}

void Cache(lua_State* L, const void* key) {
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, key);
}

}  // namespace

void PushMethod(lua_State* L, const Member& member) {
    const bool isDirect = TakesLightFunction(member);
    if (const LightFunction function = isDirect ? LightFunctionOf(member) : nullptr) {
        return lua_pushcfunction(L, function);
    }
    lua_pushlightuserdata(L, const_cast<Member*>(&member));
    lua_pushcclosure(L, isDirect ? &CallDirectMember : &CallMember, 1);
}

void PushClassTable(lua_State* L, const Type& type) {
    const void* const key = &type.members;
    if (PushCached(L, key)) return;

    // What never changes is in the table itself, where Lua finds it without a call.
    lua_newtable(L);
    AddMembers(L, type, [](const Member& m) { return m.IsCallable() && m.isStatic; });
    for (const Type::Enumerator& enumerator : type.enumerators) {
        lua_pushinteger(L, enumerator.value);
        lua_setfield(L, -2, enumerator.name);
    }

    lua_newtable(L);
    AddMembers(L, type, [](const Member& m) { return m.IsCallable() != m.isStatic; });
    WrapInMetatable(L, type);
    PushConstructor(L, type);
    lua_setfield(L, -2, "__call");
    lua_setmetatable(L, -2);

    lua_rawgetp(L, LUA_REGISTRYINDEX, &kClassOfTableKey);
    lua_pushvalue(L, -2);
    lua_pushlightuserdata(L, const_cast<Type*>(&type));
    lua_rawset(L, -3);
    lua_pop(L, 1);
    Cache(L, key);
}

void PushInstanceMetatable(lua_State* L, const Type& type) {
    const void* const key = &type.lineage;
    if (PushCached(L, key)) return;
    lua_newtable(L);
    AddMembers(L, type, [](const Member& m) { return !m.isStatic; });
    WrapInMetatable(L, type);
    constexpr luaL_Reg kMetamethods[] = {
        {"__gc", &CollectObjectBox}, {"__tostring", &ObjectToString}, {}};
    luaL_setfuncs(L, kMetamethods, 0);
    // `tostring` must work on a destroyed object too, so only such a text form stands in for it.
    if (const Member* text = type.FindMethod("ToString"); text && text->Has(kOutlivesObject)) {
        PushMethod(L, *text);
        lua_setfield(L, -2, "__tostring");
    }
    Cache(L, key);
}

void PushScope(lua_State* L, std::string_view name) {
    lua_pushglobaltable(L);
    if (name.empty()) return;
    luaL_getsubtable(L, -1, std::string(name).c_str());
    lua_remove(L, -2);
}

}  // namespace tarvo::engine

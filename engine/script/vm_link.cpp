/*
 * Lets native code keep a Lua value beyond the call that passed it, through a reference in the
 * registry. A handle shares the VM's link and reads the state from it at each use, so it may
 * outlive the VM; Call and Entries then give empty results. Its destructor only queues the
 * reference, which Vm::ReleaseQueued frees later.
 */
#include "engine/script/vm_link.h"

#include "engine/base/error.h"
#include "engine/script/stack.h"

namespace tarvo::engine {
namespace {

class LuaHandle final : public ScriptHandle {
public:
    LuaHandle(lua_State* L, int index)
        : link_(VmLink::Of(L).shared_from_this()),
          kind_(lua_isfunction(L, index) ? Kind::Function
                : lua_istable(L, index)  ? Kind::Table
                                         : Kind::Opaque),
          identity_(lua_topointer(L, index)) {
        // luaL_ref pops what it stores, so it gets a copy and the caller's stack stays as it was.
        lua_pushvalue(L, index);
        reference_ = luaL_ref(L, LUA_REGISTRYINDEX);
    }

    ~LuaHandle() override {
        const std::lock_guard lock(link_->mutex);
        link_->released.push_back(reference_);
    }

    Kind GetKind() const override { return kind_; }
    bool IsAlive() const override { return link_->main != nullptr; }
    const void* Identity() const override { return identity_; }

    // A reference is a number with meaning in its own VM's registry only; in another it could name
    // an unrelated value.
    bool PushOnto(lua_State* L) const {
        if (&VmLink::Of(L) != link_.get()) return false;
        lua_rawgeti(L, LUA_REGISTRYINDEX, reference_);
        return true;
    }

    Value Call(std::span<const Value> arguments, const Shape& shape) const override {
        lua_State* const L = link_->main;
        if (!L) return {};
        const StackGuard guard(L);
        PushOnto(L);
        int count = 0;
        for (const Value& argument : arguments) count += Push(L, argument);
        // A failed call, a shape that wants nothing and a nil result all give an empty value; only
        // a result that does not fit the shape throws.
        if (!CallLogged(L, count, 1) || shape.kind == Kind::Nil || lua_isnil(L, -1)) return {};
        Value result;
        if (ReadOwned(L, -1, shape, result) == Fit::None) {
            throw Error("the result of a script function: " + Mismatch(L, -1, shape));
        }
        return result;
    }

    Value::Map Entries() const override {
        lua_State* const L = link_->main;
        Value::Map entries;
        if (!L || kind_ != Kind::Table) return entries;
        const StackGuard guard(L);
        PushOnto(L);
        // Only the value is popped, as lua_next needs the key to find the next entry.
        for (lua_pushnil(L); lua_next(L, -2); lua_pop(L, 1)) {
            entries.emplace_back(ReadAny(L, -2), ReadAny(L, -1));
        }
        return entries;
    }

private:
    std::shared_ptr<VmLink> link_;
    Kind kind_;
    const void* identity_;
    int reference_;
};

}  // namespace

VmLink& VmLink::Of(lua_State* L) { return **static_cast<VmLink**>(lua_getextraspace(L)); }

std::shared_ptr<ScriptHandle> MakeHandle(lua_State* L, int index) {
    return std::make_shared<LuaHandle>(L, index);
}

bool PushHandle(lua_State* L, const ScriptHandle& handle) {
    // The cast is unchecked and relies on the handle having come from MakeHandle.
    return static_cast<const LuaHandle&>(handle).PushOnto(L);
}

}  // namespace tarvo::engine

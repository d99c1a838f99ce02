// Values on a Lua stack. For the binding layer, and for the few functions that need the stack
// itself; everything else reaches scripts through its class description.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <lua.hpp>
#include <string>

#include "engine/reflect/type.h"

namespace tarvo::engine {

// The userdata that stand for native values. Each begins with the address of its own tag, which
// tells it from the others, and from Lua's, without a look at its metatable.
struct ObjectBox {
    static inline const char kTag = 0;
    const void* tag = &kTag;
    std::shared_ptr<Object> object;
    // Asked of the object, which knows it, so that every script value of an object is smaller.
    const Type& ObjectType() const { return object->GetType(); }
};

// Its tag also tells which kind of value it holds: a box is no larger than its floats make it.
struct FloatsBox {
    static constexpr int kFirst = static_cast<int>(Kind::Vector2);
    static inline const std::array<char, static_cast<int>(Kind::Rect) - kFirst + 1> kTags{};
    const void* tag;
    Value::Floats floats;

    static FloatsBox Of(Kind kind, const Value::Floats& floats) {
        return {&kTags[static_cast<int>(kind) - kFirst], floats};
    }
    static bool IsTag(const void* tag) {
        const auto at = reinterpret_cast<std::uintptr_t>(tag);
        const auto first = reinterpret_cast<std::uintptr_t>(kTags.data());
        return at >= first && at < first + kTags.size();
    }
    Kind GetKind() const {
        return static_cast<Kind>(static_cast<const char*>(tag) - kTags.data() + kFirst);
    }
};

struct BytesBox {
    static inline const char kTag = 0;
    const void* tag = &kTag;
    std::shared_ptr<Bytes> bytes;
};

template <class Box>
Box* ToBox(lua_State* L, int index) {
    void* const data = lua_touserdata(L, index);
    if (!data) return nullptr;
    const void* const tag = *static_cast<const void**>(data);
    bool isBox = false;
    if constexpr (requires { Box::IsTag(tag); }) {
        isBox = Box::IsTag(tag);
    } else {
        isBox = tag == &Box::kTag;
    }
    return isBox ? static_cast<Box*>(data) : nullptr;
}

// A finaliser may still come upon a box that has been collected, so it is emptied, not destroyed.
template <class Box>
int CollectBox(lua_State* L) {
    if (Box* const box = ToBox<Box>(L, 1)) *box = Box{nullptr};
    return 0;
}

// An object's script value is finalised: the cache counts it gone.
int CollectObjectBox(lua_State* L);
// A table makes room only when it is full, so the cache keeps the room of every value that it has
// held: after a scene has been made, most of it may be empty. After a collection has ended, this
// builds it again at its live size, if most of its entries can have gone. Not while the cache is
// on the stack: a finaliser, which may run at any allocation, only marks it due.
void TrimObjectCache(lua_State* L);

// Registry keys.
inline const char kObjectCacheKey = 0;
inline const char kClassOfTableKey = 0;
const void* MetatableKey(Kind valueKind);

// How well a script value fits a shape; overloads are chosen by it.
enum class Fit { None, Loose, Exact };

// Texts and objects are borrowed from the stack slot.
Fit Read(lua_State* L, int index, const Shape& shape, Value& out);
Fit ReadOwned(lua_State* L, int index, const Shape& shape, Value& out);
Value ReadAny(lua_State* L, int index);

// Why a value does not fit: "expected integer, got string".
std::string Mismatch(lua_State* L, int index, const Shape& shape);
std::string TypeNameAt(lua_State* L, int index);

// Gives the number of values pushed, which is 1 for all but a tuple.
int Push(lua_State* L, const Value& value);

// Calls the function under the arguments. An error is logged with its traceback and gives false,
// with the message on the stack in place of the results.
bool CallLogged(lua_State* L, int arguments, int results);

// The sources of the script functions on L's stack, innermost first, as ScriptOutput::onUncaught
// hears them.
std::vector<std::string> SourcesOnStack(lua_State* L);

// Raises the message as a script error, at the place of the script's call.
int Raise(lua_State* L, std::string_view message);

// Runs the body of a C function, and turns what it throws into a script error.
template <class Body>
int Protect(lua_State* L, Body&& body) {
    try {
        return body();
    } catch (const std::exception& failure) {
        return Raise(L, failure.what());
    }
}

// Makes room on the stack, and leaves it as high as it was.
class StackGuard {
public:
    explicit StackGuard(lua_State* L);
    StackGuard(const StackGuard&) = delete;
    ~StackGuard() { lua_settop(state_, top_); }

private:
    lua_State* state_;
    int top_;
};

}  // namespace tarvo::engine

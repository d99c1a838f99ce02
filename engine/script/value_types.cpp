/*
 * Gives scripts their vectors, quaternions, colours, rectangles and byte arrays. The Describe
 * functions list the constructors, operators and functions of each type, and CreateValueMetatables
 * turns the methods among them into one metatable per kind, kept in the registry. Field reads and
 * writes then go through IndexValue and AssignToValue, which work on the floats or bytes behind
 * the userdata. SpeedUpValueConstructors puts MakeVector in front of the vector constructors, and
 * needs both the metatables and the class tables to be there already.
 */
#include "engine/script/value_types.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <glm/gtc/quaternion.hpp>

#include "engine/reflect/class.h"
#include "engine/script/binding.h"
#include "engine/script/stack.h"
#include "engine/script/vm.h"

namespace tarvo::engine {
namespace {

using Part = std::optional<float>;
// Lua hands a unary operator its operand twice.
using Again = const Value&;

// Equal but for rounding.
bool FloatsEqual(const Value& a, const Value& b) {
    // Lua calls __eq for any two userdata, so the kinds may differ. Without the first test, a
    // Vector2 and a Vector3 could come out equal once both are widened to Vector4.
    return a.GetKind() == b.GetKind() &&
           Approximately(Convert<Vector4>::From(a), Convert<Vector4>::From(b));
}

std::string FloatsToText(const Value& value) {
    // Takes only as many floats as the kind has. The g format drops trailing zeros and keeps six
    // significant digits: 0.5 stays 0.5, but 1234567 becomes 1.23457e+06.
    const std::span floats(value.AsFloats().data(), FloatCount(value.GetKind()));
    return fmt::format("{}({:g})", NameOf(value.GetKind()), fmt::join(floats, ", "));
}

// T is the C++ value and C the empty struct that its class is described under. Quaternion and Rect
// call this directly and so get no part by part arithmetic; vectors and colours come through
// DescribeArithmetic.
template <class T, class C>
void DescribeFloats(Class<C>& c) {
    c.Named(NameOf(Convert<T>::shape.kind).data())
        .Static("__eq", &FloatsEqual, "`a == b`: true where every part is equal but for rounding")
        .Static("__tostring", &FloatsToText,
                "`tostring(v)`: the name and the parts, as in Vector2(1, 2)");
}

// The operands decide between the three __mul overloads: Vector2(1, 2) * 2 and 2 * Vector2(1, 2)
// both give (2, 4), while Vector2(1, 2) * Vector2(3, 4) gives (3, 8). Division multiplies by 1 /
// s, so a divisor of 0 raises no error but gives infinities, and NaN where the part is 0 too.
template <class T, class C>
void DescribeArithmetic(Class<C>& c) {
    DescribeFloats<T>(c);
    c.Static(
         "__add", [](T a, T b) { return a + b; }, "`a + b`, part by part")
        .Static(
            "__sub", [](T a, T b) { return a - b; }, "`a - b`, part by part")
        .Static(
            "__mul", [](T a, float s) { return a * s; },
            "`a * s` and `s * a` scale every part; `a * b` multiplies part by part")
        .Static("__mul", [](float s, T a) { return a * s; })
        .Static("__mul", [](T a, T b) { return a * b; })
        .Static(
            "__div", [](T a, float s) { return a * (1 / s); }, "`a / s` divides every part")
        .Static(
            "__unm", [](T a, Again) { return a * -1.0f; }, "`-a` turns the sign of every part")
        .Static(
            "Lerp", [](T a, T b, float t) { return Lerp(a, b, t); },
            "the value a fraction t of the way from a to b; t is not clamped");
}

template <glm::length_t N>
struct VectorType {
    using V = glm::vec<N, float>;

    static void Describe(Class<VectorType>& c) {
        DescribeArithmetic<V>(c);
        // The case of a name's first letter matters here. IndexValue calls a function with a small
        // first letter at once, so v.magnitude is a number, whereas v.Dot is the function itself
        // and is called as v:Dot(w).
        c.Summary(
             "A vector of floats, copied whenever it is passed or assigned; its parts are x, y, "
             "z and w, as far as it has them.")
            .Constructor(
                [](Part x, Part y, Part z, Part w) {
                    // GLM cuts a Vector4 down to the first N parts, so one constructor serves all
                    // three sizes: for N = 2, the argument 5 alone becomes (5, 0, 0, 0) and then
                    // (5, 0). MakeVector must give the same results.
                    return V(Vector4(x.value_or(0), y.value_or(0), z.value_or(0), w.value_or(0)));
                },
                "a vector of the parts given; those left out are 0")
            .StaticProperty(
                "zero", [] { return V(0); }, "every part 0")
            .StaticProperty(
                "one", [] { return V(1); }, "every part 1")
            .Static(
                "magnitude", [](V v) { return glm::length(v); }, "`v.magnitude`: its length")
            .Static(
                "sqrMagnitude", [](V v) { return SquaredLength(v); },
                "`v.sqrMagnitude`: its length squared, which is cheaper to compare")
            .Static(
                "normalized", [](V v) { return Normalized(v); },
                "`v.normalized`: the same direction with length 1, or zero for a zero vector")
            .Static(
                "Dot", [](V a, V b) { return glm::dot(a, b); }, "the dot product of two vectors")
            .Static(
                "Distance", [](V a, V b) { return glm::distance(a, b); },
                "the distance between two points");
        // GLM has a cross product for three parts only, so the other sizes must not even
        // instantiate this call.
        if constexpr (N == 3) {
            c.Static(
                "Cross", [](V a, V b) { return glm::cross(a, b); },
                "the cross product, at right angles to both");
        }
    }
};

struct QuaternionType {
    using Q = Quaternion;

    static void Describe(Class<QuaternionType>& c) {
        DescribeFloats<Q>(c);
        // Scripts give w last but the GLM constructor used here takes it first, so (0, 0, 0, 1)
        // becomes Q(1, 0, 0, 0), which is no rotation. Inverse normalizes before it conjugates,
        // because the conjugate undoes a rotation only at length 1.
        c.Summary(
             "A rotation, copied whenever it is passed or assigned; its parts are x, y, z and w.")
            .Constructor([](float x, float y, float z, float w) { return Q(w, x, y, z); },
                         "a rotation of the four parts x, y, z, w")
            .StaticProperty(
                "identity", [] { return Q(); }, "no rotation")
            .Static(
                "__mul", [](Q a, Q b) { return a * b; },
                "`a * b` turns by b and then by a; `q * v` turns the vector v")
            .Static("__mul", [](Q q, Vector3 v) { return q * v; })
            .Static("eulerAngles", &ToEuler,
                    "`q.eulerAngles`: the rotation as angles about x, y and z, in degrees")
            .Static("Euler", &FromEuler,
                    "the rotation of angles about x, y and z in degrees, as a Vector3 or three "
                    "numbers")
            .Static("Euler",
                    [](float x, float y, float z) {
                        return FromEuler({x, y, z});
                    })
            .Static(
                "Inverse", [](Q q) { return glm::conjugate(glm::normalize(q)); },
                "the rotation that undoes this one")
            .Static(
                "Slerp", [](Q a, Q b, float t) { return glm::slerp(a, b, Clamp01(t)); },
                "the rotation a fraction t of the way from a to b, t clamped to 0..1");
    }
};

struct ColorType {
    static void Describe(Class<ColorType>& c) {
        DescribeArithmetic<Color>(c);
        c.Summary(
             "A colour of four floats from 0 to 1, copied whenever it is passed or assigned; "
             "its parts are r, g, b and a.")
            .Constructor(
                [](float r, float g, float b, Part a) {
                    // Only alpha may be left out: (1, 0, 0) gives an opaque red, (1, 0, 0, 1).
                    return Color{r, g, b, a.value_or(1)};
                },
                "a colour of red, green, blue and alpha; alpha is 1 if left out")
            .StaticProperty("white", &Color::White, "(1, 1, 1, 1)")
            .StaticProperty("black", &Color::Black, "(0, 0, 0, 1)")
            .StaticProperty("clear", &Color::Clear, "(0, 0, 0, 0): nothing shows");
    }
};

struct RectType {
    static void Describe(Class<RectType>& c) {
        DescribeFloats<Rect>(c);
        c.In(Vm::kEngineTable.data())
            .Summary(
                "A rectangle of a corner and a size, copied whenever it is passed or assigned; "
                "its parts are x, y, width and height.")
            .Constructor(
                [](float x, float y, float w, float h) {
                    return Rect{x, y, w, h};
                },
                "a rectangle of its lower left corner (x, y), its width and its height")
            .Static(
                "xMax", [](Rect r) { return r.XMax(); }, "`r.xMax`: x plus the width")
            .Static(
                "yMax", [](Rect r) { return r.YMax(); }, "`r.yMax`: y plus the height")
            .Static(
                "size", [](Rect r) { return r.Size(); }, "`r.size`: width and height, as a Vector2")
            .Static(
                "center", [](Rect r) { return r.Center(); }, "`r.center`: its middle point")
            .Static(
                "Contains", [](Rect r, Vector2 point) { return r.Contains(point); },
                "whether a point lies inside, or on its lower or left edge");
    }
};

struct BytesType {
    static void Describe(Class<BytesType>& c) {
        c.Named("Bytes")
            .Summary(
                "A byte array, such as a file's content or a packet's payload; a string serves "
                "wherever one is asked for.")
            .Constructor([](std::optional<Bytes> content) { return content.value_or(Bytes()); },
                         "a copy of the bytes of a string or of other Bytes, or none")
            .Static(
                "__len", [](const Bytes& bytes, Again) { return bytes.size(); },
                "`#b`: how many bytes it holds")
            .Static(
                "__tostring", [](const Bytes& bytes) { return AsText(bytes); },
                "`tostring(b)`: the bytes as a Lua string")
            .Static(
                "__eq",
                [](const Value& a, const Value& b) {
                    // The kinds are compared first, so that AsBytes is asked only of values that
                    // both hold bytes. Lua does not call __eq for operands of different basic
                    // types, so Bytes compared with a string by == is false whatever they hold.
                    return a.GetKind() == b.GetKind() && *a.AsBytes() == *b.AsBytes();
                },
                "`a == b`: true where both hold the same bytes");
    }
};

// Bytes is the default, so a new kind needs its own case here, or it would silently get the type
// of Bytes.
const Type& TypeOfValues(Kind kind) {
    switch (kind) {
        case Kind::Vector2: return TypeOf<VectorType<2>>();
        case Kind::Vector3: return TypeOf<VectorType<3>>();
        case Kind::Vector4: return TypeOf<VectorType<4>>();
        case Kind::Quaternion: return TypeOf<QuaternionType>();
        case Kind::Color: return TypeOf<ColorType>();
        case Kind::Rect: return TypeOf<RectType>();
        default: return TypeOf<BytesType>();
    }
}

// Both ValueTypes and CreateValueMetatables go through this list, so a kind added here is
// described and gets its metatable together.
constexpr Kind kValueKinds[] = {Kind::Vector2, Kind::Vector3, Kind::Vector4, Kind::Quaternion,
                                Kind::Color,   Kind::Rect,    Kind::Bytes};

// The float that the key of an index operation names, if it names one.
float* IndexedFloat(lua_State* L) {
    using Names = std::array<std::string_view, 4>;
    constexpr Names kAxes{"x", "y", "z", "w"};
    constexpr Names kChannels{"r", "g", "b", "a"};
    constexpr Names kEdges{"x", "y", "width", "height"};
    FloatsBox* const box = ToBox<FloatsBox>(L, 1);
    // The key's type is tested first because lua_tostring would turn a number key into a string in
    // place, and IndexedByte still has to see the number.
    if (!box || lua_type(L, 2) != LUA_TSTRING) return nullptr;
    const Names& names = box->GetKind() == Kind::Color  ? kChannels
                         : box->GetKind() == Kind::Rect ? kEdges
                                                        : kAxes;
    // A name that is not found gives 4, which is never below FloatCount. A name beyond the kind's
    // parts fails the same test: z is at 2, and a Vector2 has 2 floats.
    const auto index = std::ranges::find(names, lua_tostring(L, 2)) - names.begin();
    return index < FloatCount(box->GetKind()) ? &box->floats[index] : nullptr;
}

// The byte that a key names, counted from 1 as Lua does, or null. A key that is no whole number
// becomes 0 and fails the range test, as 1.5 does, while 2.0 counts as 2.
std::uint8_t* IndexedByte(lua_State* L) {
    const BytesBox* const box = ToBox<BytesBox>(L, 1);
    const lua_Integer index = lua_type(L, 2) == LUA_TNUMBER ? lua_tointeger(L, 2) : 0;
    if (!box || index < 1 || index > std::ssize(*box->bytes)) return nullptr;
    return &(*box->bytes)[index - 1];
}

// The upvalue holds the functions of the value's class.
int IndexValue(lua_State* L) {
    // Parts come before functions, so a function named like a part of its type could not be
    // reached through a value.
    if (const float* part = IndexedFloat(L)) return Push(L, *part);
    if (const std::uint8_t* byte = IndexedByte(L)) return Push(L, *byte);
    lua_pushvalue(L, 2);
    const bool isFunction = lua_rawget(L, lua_upvalueindex(1)) == LUA_TFUNCTION;
    // The table's keys are all member names, so a key that found a function is a string, and
    // lua_tostring neither gives null nor converts it. A key that finds nothing leaves nil as the
    // result.
    if (isFunction && std::islower(static_cast<unsigned char>(*lua_tostring(L, 2)))) {
        lua_pushvalue(L, 1);
        lua_call(L, 1, 1);
    }
    return 1;
}

int AssignToValue(lua_State* L) {
    float* const part = IndexedFloat(L);
    std::uint8_t* const byte = IndexedByte(L);
    // At most one of part and byte is set, since the box's tag makes it either floats or bytes.
    // With neither, the shape goes unused.
    const Shape& shape = part ? Convert<float>::shape : Convert<std::uint8_t>::shape;
    Value value;
    if ((part || byte) && Read(L, 3, shape, value) != Fit::None) {
        if (part) *part = Convert<float>::From(value);
        if (byte) *byte = Convert<std::uint8_t>::From(value);
        return 0;
    }
    // An index outside the bytes also ends here, so assigning past the end raises an error and
    // does not make the array grow. luaL_tolstring gives text for any key, even a boolean.
    const std::string reason = part || byte ? Mismatch(L, 3, shape) : "there is no such field";
    return Raise(L,
                 fmt::format("{}.{}: {}", TypeNameAt(L, 1), luaL_tolstring(L, 2, nullptr), reason));
}

// `Vector2(x, y)` and its kin, for numbers and nils, without the described constructor's general
// road; anything else goes that road, with its checks and messages. The first upvalue is that
// constructor, the second the values' metatable.
int MakeVector(lua_State* L) {
    // The class table that __call passes first is not counted; the arguments start at index 2.
    const int given = lua_gettop(L) - 1;
    Value::Floats floats{};
    bool isPlain = given <= static_cast<int>(floats.size());
    for (int i = 0; isPlain && i < given; ++i) {
        const int at = i + 2;
        if (lua_type(L, at) == LUA_TNUMBER) {
            floats[i] = static_cast<float>(lua_tonumber(L, at));
        } else {
            isPlain = lua_isnil(L, at);
        }
    }
    if (!isPlain) {
        // The constructor goes below the class table and the arguments, so that it gets just what
        // __call would have handed it; hence given + 1. A numeric string or a fifth argument leads
        // here, as does another vector.
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_insert(L, 1);
        lua_call(L, given + 1, 1);
        return 1;
    }
    // The third upvalue is the kind, which lets one C function serve all three vectors.
    const auto kind = static_cast<Kind>(lua_tointeger(L, lua_upvalueindex(3)));
    // Drops surplus numbers, as the described constructor does: Vector2(1, 2, 3) holds 1, 2, 0, 0.
    for (int i = FloatCount(kind); i < static_cast<int>(floats.size()); ++i) floats[i] = 0;
    new (lua_newuserdatauv(L, sizeof(FloatsBox), 0)) FloatsBox(FloatsBox::Of(kind, floats));
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_setmetatable(L, -2);
    return 1;
}

}  // namespace

void SpeedUpValueConstructors(lua_State* L) {
    // Only the vectors, because MakeVector fills what is left out with 0. A colour's missing alpha
    // must be 1, and a quaternion needs all its parts.
    for (const Kind kind : {Kind::Vector2, Kind::Vector3, Kind::Vector4}) {
        lua_getglobal(L, TypeOfValues(kind).name.c_str());
        // lua_getmetatable pushes nothing when it fails, so only the global is popped. This also
        // covers a global that is nil.
        if (!lua_getmetatable(L, -1)) {
            lua_pop(L, 1);
            continue;
        }
        // The three pushes must keep this order, since they become upvalues 1 to 3 of MakeVector.
        // The old __call is captured before it is replaced, so that MakeVector can still fall back
        // on it.
        lua_getfield(L, -1, "__call");
        lua_rawgetp(L, LUA_REGISTRYINDEX, MetatableKey(kind));
        lua_pushinteger(L, static_cast<lua_Integer>(kind));
        lua_pushcclosure(L, &MakeVector, 3);
        lua_setfield(L, -2, "__call");
        lua_pop(L, 2);
    }
}

TypeList ValueTypes() {
    TypeList types;
    for (const Kind kind : kValueKinds) types.push_back(&TypeOfValues(kind));
    return types;
}

void CreateValueMetatables(lua_State* L) {
    for (const Kind kind : kValueKinds) {
        const Type& type = TypeOfValues(kind);
        // The first table becomes the metatable; the second, above it, holds the functions that
        // IndexValue looks up.
        lua_newtable(L);
        lua_newtable(L);
        for (const Member& member : type.members) {
            if (member.role != Member::Role::Method) continue;
            PushMethod(L, member);
            // With the method on top, -3 is the metatable and -2 the table of functions. So __add
            // goes where Lua looks for operators, and Dot where IndexValue does.
            lua_setfield(L, member.name[0] == '_' ? -3 : -2, member.name);
        }
        // Takes the table of functions off the stack as the upvalue, which leaves the metatable on
        // top for the fields that follow.
        lua_pushcclosure(L, &IndexValue, 1);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, &AssignToValue);
        lua_setfield(L, -2, "__newindex");
        // Makes getmetatable give scripts the type's name in place of the table, so that they
        // cannot change the operators of every value through it.
        lua_pushstring(L, type.name.c_str());
        lua_setfield(L, -2, "__metatable");
        // Only this box owns something outside the userdata, a shared_ptr that must be released.
        // The floats lie in the box itself and need no finaliser.
        if (kind == Kind::Bytes) {
            lua_pushcfunction(L, &CollectBox<BytesBox>);
            lua_setfield(L, -2, "__gc");
        }
        lua_rawsetp(L, LUA_REGISTRYINDEX, MetatableKey(kind));
    }
}

}  // namespace tarvo::engine

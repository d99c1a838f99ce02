// How each C++ type that a description may mention becomes a Value and back.
//
//   bool, integers, float, double, described enumerations
//   std::string, std::string_view, Bytes (a `Bytes&` is the script's own array), ByteView
//   Vector2, Vector3, Vector4, Quaternion, Color, Color32, Rect
//   objects: T& or T (never nil); T*, Ref<T>, std::shared_ptr<T> (may be nil); const Type*
//   std::optional, std::vector, std::map with text keys, std::tuple (as several results)
//   Callback, Value
//
// `From` trusts that the value has the type's shape: whoever reads values checks them.
#pragma once

#include <limits>
#include <map>
#include <optional>
#include <tuple>
#include <type_traits>

#include "engine/base/callback.h"
#include "engine/base/color.h"
#include "engine/base/error.h"
#include "engine/base/math.h"
#include "engine/reflect/type.h"

namespace tarvo::engine {

// Defined in class.h, which includes this header. The declaration is enough for the shapes below
// to take its address.
template <class T>
const Type& TypeOf();

// Left undefined, so that a member of a type with no specialization fails to compile.
template <class T>
struct Convert;

// Lets a parameter such as `const std::string&` use the conversion of std::string. Only the outer
// const goes: `const T*` keeps the const of what it points to.
template <class T>
using ConverterOf = Convert<std::remove_cvref_t<T>>;

template <class T>
Value ToValue(const T& value) {
    return Convert<T>::To(value);
}

// The shapes of a parameter list, in order. A Function keeps only a span of them, so they need the
// static storage that this variable has.
template <class... Ts>
inline constexpr std::array<const Shape*, sizeof...(Ts)> kShapesOf{&ConverterOf<Ts>::shape...};

// Works on its own copy, so the shape it is given stays non-nullable for the plain type.
constexpr Shape OrNil(Shape shape) {
    shape.nullable = true;
    return shape;
}

// Has a shape but neither To nor From: callers branch on a void result before they would convert
// it.
template <>
struct Convert<void> {
    static constexpr Shape shape{Kind::Nil, true};
};

template <>
struct Convert<Value> {
    static constexpr Shape shape{Kind::Any, true};
    static Value To(const Value& value) { return value; }
    // Gives back a reference to the argument, which is valid only as long as that value is.
    static const Value& From(const Value& value) { return value; }
};

// bool is also a std::integral type; this full specialization takes precedence over the
// constrained one below.
template <>
struct Convert<bool> {
    static constexpr Shape shape{Kind::Bool};
    static Value To(bool flag) { return flag; }
    static bool From(const Value& value) { return value.AsBool(); }
};

// The 64-bit types take every script integer; an unsigned one takes its bits.
template <std::integral T>
struct Convert<T> {
    using Limits = std::numeric_limits<std::conditional_t<sizeof(T) == 8, std::int64_t, T>>;
    // std::uint8_t gives 0 to 255. std::uint64_t gives the signed 64-bit range, so a script's -1
    // is in range and From turns it into 18446744073709551615.
    static constexpr Shape shape{.kind = Kind::Integer, .min = Limits::min(), .max = Limits::max()};
    static Value To(T integer) { return integer; }
    // The cast wraps rather than fails: 300 read as std::uint8_t would be 44. The range in the
    // shape must be checked before this.
    static T From(const Value& value) { return static_cast<T>(value.AsInteger()); }
};

template <std::floating_point T>
struct Convert<T> {
    static constexpr Shape shape{Kind::Number};
    static Value To(T number) { return static_cast<double>(number); }
    static T From(const Value& value) { return static_cast<T>(value.AsNumber()); }
};

template <class E>
requires std::is_enum_v<E>
struct Convert<E> {
    // Holds the address of TypeOf<E> and does not call it, so the shape stays a constant and the
    // description is built only when somebody asks.
    static constexpr Shape shape{.kind = Kind::Integer, .type = &TypeOf<E>};
    static Value To(E enumerator) { return static_cast<std::int64_t>(enumerator); }
    // An integer that matches no enumerator is cast all the same.
    static E From(const Value& value) { return static_cast<E>(value.AsInteger()); }
};

template <class T>
requires std::same_as<T, std::string> || std::same_as<T, std::string_view>
struct Convert<T> {
    static constexpr Shape shape{Kind::Text};
    static Value To(std::string_view text) { return std::string(text); }
    // A std::string_view made here owns no text, so a function that receives one must copy what it
    // wants to keep.
    static T From(const Value& value) { return T(value.AsText()); }
};

template <class T>
requires std::same_as<T, Bytes> || std::same_as<T, ByteView>
struct ConvertBytes {
    static constexpr Shape shape{Kind::Bytes};
    // Copies the bytes, so later changes to the C++ buffer do not reach the script. From goes the
    // other way without a copy.
    static Value To(ByteView b) { return Value(std::make_shared<Bytes>(b.begin(), b.end())); }
    static Bytes& From(const Value& value) { return *value.AsBytes(); }
};

template <>
struct Convert<Bytes> : ConvertBytes<Bytes> {};
template <>
struct Convert<ByteView> : ConvertBytes<ByteView> {};

template <glm::length_t N>
struct Convert<glm::vec<N, float>> {
    static constexpr Shape shape{N == 2 ? Kind::Vector2 : N == 3 ? Kind::Vector3 : Kind::Vector4};
    static Value To(const glm::vec<N, float>& vector) {
        // Starts at zero so that unused places are defined: the two-part vector (1, 2) is stored
        // as 1, 2, 0, 0.
        Value::Floats floats{};
        for (int i = 0; i < N; ++i) floats[i] = vector[i];
        return {shape.kind, floats};
    }
    static glm::vec<N, float> From(const Value& value) {
        const Value::Floats& f = value.AsFloats();
        // Builds all four parts and lets the narrower vector drop the trailing ones, which serves
        // every N with one expression.
        return glm::vec<N, float>(Vector4(f[0], f[1], f[2], f[3]));
    }
};

template <>
struct Convert<Quaternion> {
    static constexpr Shape shape{Kind::Quaternion};
    static Value To(const Quaternion& q) { return {shape.kind, {q.x, q.y, q.z, q.w}}; }
    static Quaternion From(const Value& value) {
        const Value::Floats& f = value.AsFloats();
        // Values store x, y, z, w but the constructor takes w first. The identity, stored as 0, 0,
        // 0, 1, is rebuilt as Quaternion(1, 0, 0, 0).
        return Quaternion(f[3], f[0], f[1], f[2]);
    }
};

template <class T>
requires std::same_as<T, Color> || std::same_as<T, Rect>
struct Convert<T> {
    static constexpr Shape shape{std::same_as<T, Color> ? Kind::Color : Kind::Rect};
    static Value To(const T& four) {
        // Relies on both types having exactly four parts, and on From's braces taking them in the
        // same order.
        const auto [a, b, c, d] = four;
        return {shape.kind, {a, b, c, d}};
    }
    static T From(const Value& value) {
        const Value::Floats& f = value.AsFloats();
        return {f[0], f[1], f[2], f[3]};
    }
};

template <>
struct Convert<Color32> {
    static constexpr Shape shape{Kind::Color};
    // Goes through Color, so scripts meet a single kind of color whichever type the member has.
    static Value To(Color32 color) { return ToValue(ToColor(color)); }
    static Color32 From(const Value& value) { return ToColor32(Convert<Color>::From(value)); }
};

template <>
struct Convert<const Type*> {
    static constexpr Shape shape{Kind::Type, true};
    static Value To(const Type* type) { return type ? Value(*type) : Value(); }
    static const Type* From(const Value& value) {
        return value.IsNil() ? nullptr : &value.AsType();
    }
};

template <>
struct Convert<Type> {
    static constexpr Shape shape{Kind::Type};
    static Value To(const Type& type) { return Value(type); }
    static const Type& From(const Value& value) { return value.AsType(); }
};

// An object that is shared crosses as itself; one that is a field or a local crosses as a copy.
template <std::derived_from<Object> T>
struct Convert<T> {
    static constexpr Shape shape{.kind = Kind::Object, .type = &TypeOf<T>};
    static Value To(const T& object) {
        // Called for its effect: it makes sure that T is described before a script can hold one.
        TypeOf<T>();
        // Empty if no shared_ptr owns the object, as for a field or a local.
        auto shared = const_cast<T&>(object).weak_from_this().lock();
        // Decided at compile time, because the copy below would not compile for a type that cannot
        // be copied.
        if constexpr (std::is_copy_constructible_v<T>) {
            if (!shared) shared = std::make_shared<T>(object);
        }
        return Value(std::move(shared));
    }
    // An unchecked downcast: the value's class must already have been compared with the shape's
    // type, or the reference is invalid.
    static T& From(const Value& value) { return static_cast<T&>(value.AsObject()); }
};

template <std::derived_from<Object> T>
struct Convert<T*> {
    using Target = Convert<std::remove_const_t<T>>;
    static constexpr Shape shape = OrNil(Target::shape);
    static Value To(T* object) {
        // An object that is destroyed but still referenced reads as nil, the same as a null
        // pointer.
        return object && !object->IsDestroyed() ? Target::To(*object) : Value();
    }
    static T* From(const Value& value) { return value.IsNil() ? nullptr : &Target::From(value); }
};

template <class T>
struct Convert<Ref<T>> : Convert<T*> {
    static Value To(Ref<T> object) { return Convert<T*>::To(object.Get()); }
    static Ref<T> From(const Value& value) { return Convert<T*>::From(value); }
};

template <std::derived_from<Object> T>
struct Convert<std::shared_ptr<T>> : Convert<T*> {
    // Passes the raw pointer on, so null and destroyed objects become nil here too.
    static Value To(const std::shared_ptr<T>& object) { return Convert<T*>::To(object.get()); }
    static std::shared_ptr<T> From(const Value& value) {
        return value.IsNil() ? nullptr : value.AsObject().Share<T>();
    }
};

template <class T>
struct Convert<std::optional<T>> {
    static constexpr Shape shape = OrNil(Convert<T>::shape);
    // An optional that holds a null pointer also becomes nil, and From then reads it back as an
    // empty optional.
    static Value To(const std::optional<T>& maybe) { return maybe ? ToValue(*maybe) : Value(); }
    static std::optional<T> From(const Value& value) {
        if (value.IsNil()) return std::nullopt;
        return Convert<T>::From(value);
    }
};

template <class T>
struct Convert<std::vector<T>> {
    static constexpr Shape shape{.kind = Kind::List, .element = &Convert<T>::shape};
    static Value To(const std::vector<T>& items) {
        Value::List list;
        list.reserve(items.size());
        // Each item is converted into a new list, so a script that changes the list leaves the C++
        // vector as it was.
        for (const T& item : items) list.push_back(Convert<T>::To(item));
        return Value(std::move(list));
    }
    static std::vector<T> From(const Value& value) {
        std::vector<T> items;
        items.reserve(value.AsList().size());
        for (const Value& item : value.AsList()) items.push_back(Convert<T>::From(item));
        return items;
    }
};

template <class T, class Order>
struct Convert<std::map<std::string, T, Order>> {
    using Entries = std::map<std::string, T, Order>;
    static constexpr Shape shape{.kind = Kind::Map, .element = &Convert<T>::shape};
    static Value To(const Entries& entries) {
        Value::Map map;
        for (const auto& [key, item] : entries) map.emplace_back(key, ToValue(item));
        return Value(std::move(map));
    }
    static Entries From(const Value& value) {
        Entries entries;
        for (const auto& [key, item] : value.AsMap()) {
            // emplace does not overwrite: if two entries had the key "a" with 1 and then 2, the
            // result would keep 1.
            entries.emplace(key.AsText(), Convert<T>::From(item));
        }
        return entries;
    }
};

// Without a From, a tuple can be what a function returns but not one of its parameters.
template <class... Ts>
struct Convert<std::tuple<Ts...>> {
    static constexpr Shape shape{Kind::Tuple};
    static Value To(const std::tuple<Ts...>& results) {
        // The braces convert the parts from left to right. The Tuple kind tells several results,
        // such as 3 and "a", from one result that is a list.
        return std::apply(
            [](const auto&... each) { return Value(Value::List{ToValue(each)...}, Kind::Tuple); },
            results);
    }
};

// A native callback reads as nil from a script.
template <class Result, class... Args>
struct Convert<Callback<Result(Args...)>> {
    using Adapted = Callback<Result(Args...)>;

    // Makes a script function callable as a native callback: arguments become values, the script
    // runs, and its result is converted back. Sharing the handle keeps it available for as long as
    // the callback exists.
    struct ScriptTarget final : Adapted::Target {
        explicit ScriptTarget(std::shared_ptr<ScriptHandle> h) : handle(std::move(h)) {}
        bool IsAlive() const override { return handle->IsAlive(); }
        std::shared_ptr<ScriptHandle> Script() const override { return handle; }
        Result Call(Args... args) override {
            const std::array<Value, sizeof...(Args)> values{ConverterOf<Args>::To(args)...};
            // Hands over the expected shape because From, below, does not check the result itself.
            const Value result = handle->Call(values, Convert<Result>::shape);
            if constexpr (!std::is_void_v<Result>) {
                // A script function that returns nothing gives the default, such as 0 or false, so
                // Result must be default constructible.
                return result.IsNil() ? Result() : Result(Convert<Result>::From(result));
            }
        }
        std::shared_ptr<ScriptHandle> handle;
    };

    // For a function, `element` is the shape of the result, not of a list's items.
    static constexpr Shape shape{.kind = Kind::Function,
                                 .nullable = true,
                                 .element = &Convert<Result>::shape,
                                 .parameters = kShapesOf<Args...>};
    // A callback that came from a script gives back its own handle, not a wrapper around a
    // wrapper.
    static Value To(const Adapted& callback) { return Value(callback.Script()); }
    static Adapted From(const Value& value) {
        // Must come before the kind test, which would reject nil; assigning nil clears the
        // callback.
        if (value.IsNil()) return nullptr;
        // Checked here despite the rule for From, so a wrong kind ends in an Error that names it
        // before AsHandle is reached.
        if (value.GetKind() != Kind::Function) {
            throw Error("expected function, got " + std::string(NameOf(value.GetKind())));
        }
        return Adapted(std::make_shared<ScriptTarget>(value.AsHandle()));
    }
};

}  // namespace tarvo::engine

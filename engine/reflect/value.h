// A value of any kind that can cross between C++, scripts and content files. A parameter or field
// of type Value takes whatever a script gives, and gives the same thing back.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/reflect/object.h"

namespace tarvo::engine {

enum class Kind : std::uint8_t {
    Nil,
    Bool,
    Integer,
    Number,
    Text,
    Bytes,
    // Up to four floats each.
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Rect,
    Object,
    Type,
    // Held by copy. A tuple is several results of one call.
    List,
    Tuple,
    Map,
    // Held by a ScriptHandle.
    Function,
    Table,
    Opaque,
    // Only in a Shape: every kind fits.
    Any,
};

std::string_view NameOf(Kind kind);

constexpr bool IsFloats(Kind kind) { return kind >= Kind::Vector2 && kind <= Kind::Rect; }

constexpr int FloatCount(Kind kind) {
    return kind == Kind::Vector2 ? 2 : kind == Kind::Vector3 ? 3 : 4;
}

class ScriptHandle;
struct Shape;

class Value {
public:
    using Floats = std::array<float, 4>;
    using List = std::vector<Value>;
    using Map = std::vector<std::pair<Value, Value>>;

    Value() = default;
    Value(std::nullptr_t) {}
    template <std::same_as<bool> T>
    Value(T flag) : kind_(Kind::Bool), data_{.integer = flag} {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) Value(T integer)
        : kind_(Kind::Integer), data_{.integer = static_cast<std::int64_t>(integer)} {}
    Value(double number) : kind_(Kind::Number), data_{.number = number} {}
    Value(std::string text);
    Value(const char* text) : Value(std::string(text)) {}
    Value(Kind kind, Floats floats) : kind_(kind), data_{.floats = floats} {}
    explicit Value(std::shared_ptr<Bytes> bytes);
    explicit Value(std::shared_ptr<Object> object);
    explicit Value(const Type& type) : kind_(Kind::Type), data_{.type = &type} {}
    explicit Value(List items, Kind kind = Kind::List);
    explicit Value(Map entries);
    explicit Value(std::shared_ptr<ScriptHandle> handle);

    // For the arguments of one call, which the caller keeps alive: these own nothing.
    static Value Borrow(std::string_view text) {
        return Value(Kind::Text, Data{.text = {text.data(), text.size()}});
    }
    static Value Borrow(Object& object) { return Value(Kind::Object, Data{.object = &object}); }

    Kind GetKind() const { return kind_; }
    bool IsNil() const { return kind_ == Kind::Nil; }

    // Each is an Error for a value of another kind; an integer is also a number.
    bool AsBool() const { return Expect(Kind::Bool).integer != 0; }
    std::int64_t AsInteger() const { return Expect(Kind::Integer).integer; }
    double AsNumber() const {
        return kind_ == Kind::Integer ? static_cast<double>(data_.integer)
                                      : Expect(Kind::Number).number;
    }
    std::string_view AsText() const { return {Expect(Kind::Text).text.data, data_.text.size}; }
    const Floats& AsFloats() const {
        return IsFloats(kind_) ? data_.floats : Expect(Kind::Vector4).floats;
    }
    Object& AsObject() const { return *Expect(Kind::Object).object; }
    const Type& AsType() const { return *Expect(Kind::Type).type; }
    std::shared_ptr<Bytes> AsBytes() const;
    const List& AsList() const;
    const Map& AsMap() const;
    std::shared_ptr<ScriptHandle> AsHandle() const;

    // The object if the value is one of that class, else null.
    template <class T>
    T* As() const {
        return kind_ == Kind::Object ? dynamic_cast<T*>(data_.object) : nullptr;
    }

private:
    union Data {
        std::int64_t integer;
        double number;
        Floats floats;
        struct {
            const char* data;
            std::size_t size;
        } text;
        Object* object;
        const Type* type;
    };

    Value(Kind kind, Data data) : kind_(kind), data_(data) {}

    const Data& Expect(Kind kind) const {
        if (kind_ != kind) [[unlikely]] {
            ThrowNot(kind);
        }
        return data_;
    }
    [[noreturn]] void ThrowNot(Kind expected) const;

    Kind kind_ = Kind::Nil;
    Data data_{};
    std::shared_ptr<void> owner_;
};

// A function, a table or any other value that lives in a script VM. It may outlive the VM, and is
// empty from then on. It may be released on any thread, but is used on the main thread only.
class ScriptHandle {
public:
    virtual ~ScriptHandle() = default;

    virtual Kind GetKind() const = 0;
    virtual bool IsAlive() const = 0;
    // Equal for two handles of the same script value.
    virtual const void* Identity() const = 0;

    // Calls a function. An error that it raises is logged with its traceback and gives nil; a
    // result that is neither nil nor of the shape asked for is an Error.
    virtual Value Call(std::span<const Value> arguments, const Shape& result) const = 0;

    // The keys and values of a table, in its own order.
    virtual Value::Map Entries() const = 0;
};

}  // namespace tarvo::engine

// What a class description amounts to: plain data that the script binding, the template reader and
// Instantiate all walk. Classes fill it in through Class<T> (class.h).
#pragma once

#include <array>
#include <cstddef>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/reflect/value.h"

namespace tarvo::engine {

// The values that a parameter, a result or a field can take.
struct Shape {
    Kind kind = Kind::Nil;
    bool nullable = false;
    // Of an object, or of an integer that is an enumeration. A function, because classes refer to
    // each other in cycles.
    const Type& (*type)() = nullptr;
    // The items of a list; the values of a map, whose keys are text.
    const Shape* element = nullptr;
    std::int64_t min = 0;
    std::int64_t max = 0;
    // What a function is called with; its result is the element.
    std::span<const Shape* const> parameters;

    bool Admits(std::int64_t integer) const {
        return type ? IsEnumerator(integer) : integer >= min && integer <= max;
    }
    bool IsEnumerator(std::int64_t integer) const;
    // As a script programmer would say it: "integer", "TList", "list of string".
    std::string Name() const;
    // With a "?" if it may be nil, and with a function's parameters and result.
    std::string FullName() const;
};

// A number, a flag or an enumerator, as a direct call takes and gives it: floating point as
// `number`, the others as `integer`.
union Scalar {
    std::int64_t integer;
    double number;
};

struct DirectResult {
    Scalar value;
    bool failed;
};

// What the last direct call that failed threw; each failure is taken once.
std::exception_ptr& DirectFailure();

// One C++ function, callable with values that have been checked against its parameters.
struct Function {
    static constexpr std::size_t kMaxParameters = 12;

    Value (*invoke)(const Function& function, Object* self, const Value* arguments) = nullptr;
    // The pointer or stateless lambda that `invoke` calls.
    std::array<std::byte, 2 * sizeof(void*)> target{};
    std::span<const Shape* const> parameters;
    const Shape* result = nullptr;
    // The same call, for a function that takes and gives only scalars, without a Value on the way.
    // Scripts call such functions often, and the binding calls this one where it can.
    // What it throws is kept in DirectFailure(), so that the caller needs no handler of its own.
    DirectResult (*direct)(const Function& function, Object* self,
                           const Scalar* arguments) = nullptr;

    // "(string, integer?)"
    std::string ParameterList() const;
    // The same, followed by " -> boolean" if it has a result.
    std::string Signature() const;

    explicit operator bool() const { return invoke != nullptr; }
    Value operator()(Object* self, const Value* arguments = nullptr) const {
        return invoke(*this, self, arguments);
    }
};

enum MemberFlags : unsigned {
    kPlainMember = 0,
    // Neither read from content files nor copied by Instantiate.
    kNotAuthored = 1 << 0,
    // Scripts do not see it.
    kHidden = 1 << 1,
    // Scripts may read it but not assign it.
    kReadOnly = 1 << 2,
    // A method or property that touches nothing but its object's own data, and so still works once
    // the object is destroyed. Fields always do.
    kOutlivesObject = 1 << 3,
};

constexpr MemberFlags operator|(MemberFlags a, MemberFlags b) {
    return static_cast<MemberFlags>(static_cast<unsigned>(a) | b);
}

struct Member {
    enum class Role { Field, Property, Callback, Event, Method, Constructor };

    const Type* owner = nullptr;
    const char* name = nullptr;
    Role role = Role::Field;
    bool isStatic = false;
    MemberFlags flags = kPlainMember;
    // One line for the reference: what it is, or what it does.
    const char* meaning = nullptr;
    Function get;
    // Of an event: removes its listeners, whatever it is given.
    Function set;
    std::vector<Function> overloads;

    bool Has(MemberFlags flag) const { return (flags & flag) != 0; }
    bool IsCallable() const { return role == Role::Method || role == Role::Constructor; }
    bool IsAuthored() const;
    bool IsAssignable() const { return set && role != Role::Event && !Has(kReadOnly); }
};

class Type {
public:
    struct Enumerator {
        const char* name;
        std::int64_t value;
    };

    std::string name;
    // The table that scripts find the class in, if it is not the one of its binder list.
    std::string scope;
    // One line for the reference: what the class is for.
    const char* summary = nullptr;
    // From the root of its inheritance down to the type itself.
    std::vector<const Type*> lineage{this};
    // Its own; those of its bases are with them.
    std::vector<Member> members;
    std::vector<Enumerator> enumerators;
    // Null for a class that is abstract or needs arguments.
    std::shared_ptr<Object> (*create)() = nullptr;
    // Runs when the type is registered.
    void (*onRegister)() = nullptr;

    Type() = default;
    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    bool Is(const Type& base) const {
        const std::size_t depth = base.lineage.size() - 1;
        return depth < lineage.size() && lineage[depth] == &base;
    }

    // These search the bases too, the most derived class first.
    const Member* FindAuthored(std::string_view memberName) const;
    const Member* FindMethod(std::string_view memberName) const;

    // Bases first, each in the order of its description, without those that a derived class hides.
    const std::vector<const Member*>& AuthoredMembers() const;

    void DropCallbacks(Object& object) const;

    void Derive(const Type& base);
    // A method or constructor of a name that is there already becomes an overload of it.
    void Add(Member member);

private:
    mutable std::vector<const Member*> authored_;
};

using TypeList = std::vector<const Type*>;

// Makes the types known by name, to content files and to binder lists.
void RegisterTypes(const TypeList& types);
const Type* FindType(std::string_view name);

// By name.
TypeList RegisteredTypes();

// The description of a C++ class, if something has asked for it before.
const Type* FindType(const std::type_info& cppType);

// Without its namespaces.
std::string ClassNameOf(const std::type_info& cppType);

namespace detail {
// A new type, named after the C++ class. It lives as long as the process.
Type& NewType(const std::type_info& cppType);
}  // namespace detail

}  // namespace tarvo::engine

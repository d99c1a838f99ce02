// How a class says, once, which members it has and what each means:
//
//   void TList::Describe(Class<TList>& c) {
//       c.Base<TScroller>()
//           .Summary("A scrolling list that shows many rows with a few views")
//           .Field("gap", &TList::gap, "the space between two rows, in units")
//           .Property("count", &TList::Count, "how many rows it holds")
//           .Callback("onRenderFunc", &TList::onRenderFunc, "fills a view with a row: (view, id)")
//           .Method("InitDone", &TList::InitDone, kPlainMember, "shows the rows given so far");
//   }
//
// A member's flags and its meaning, the line that the script reference shows, come after what the
// member is, in either order. Wherever a member function goes, a lambda without captures that takes
// the object first goes too.
// convert.h lists the types that members may use. An enumeration is described by a free function
// `void Describe(Enum<E>&)` in its namespace. Include this header from source files only.
#pragma once

#include <cstring>
#include <initializer_list>
#include <utility>

#include "engine/reflect/convert.h"
#include "engine/reflect/script_event.h"

namespace tarvo::engine {

// What may follow a member's name and place: its flags, and its meaning.
template <class T>
concept MemberExtra = std::same_as<T, MemberFlags> || std::convertible_to<T, const char*>;

namespace detail {

template <class... Ts>
struct Pack {};

struct Extras {
    MemberFlags flags = kPlainMember;
    const char* meaning = nullptr;
};

inline void Take(Extras& extras, MemberFlags flags) { extras.flags = extras.flags | flags; }
inline void Take(Extras& extras, const char* meaning) { extras.meaning = meaning; }

template <MemberExtra... Tail>
Extras ExtrasOf(Tail... tail) {
    Extras extras;
    (Take(extras, tail), ...);
    return extras;
}

// The result and parameters of a callable; a member function's object counts as its first.
template <class F>
struct Signature : Signature<decltype(+std::declval<F>())> {};
template <class R, class... Args, bool Nothrow>
struct Signature<R (*)(Args...) noexcept(Nothrow)> {
    using Result = R;
    using Parameters = Pack<Args...>;
};
template <class R, class C, class... Args, bool Nothrow>
struct Signature<R (C::*)(Args...) noexcept(Nothrow)> : Signature<R (*)(C&, Args...)> {};
template <class R, class C, class... Args, bool Nothrow>
struct Signature<R (C::*)(Args...) const noexcept(Nothrow)> : Signature<R (*)(C&, Args...)> {};

template <class F>
F TargetOf(const Function& function) {
    F target{};
    std::memcpy(static_cast<void*>(&target), function.target.data(), sizeof(F));
    return target;
}

template <class T>
concept ScalarType = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <class T>
T FromScalar(Scalar scalar) {
    if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(scalar.number);
    } else if constexpr (std::same_as<T, bool>) {
        return scalar.integer != 0;
    } else {
        return static_cast<T>(scalar.integer);
    }
}

template <class T>
Scalar ToScalar(T value) {
    if constexpr (std::is_floating_point_v<T>) {
        return {.number = static_cast<double>(value)};
    } else {
        return {.integer = static_cast<std::int64_t>(value)};
    }
}

// `Self` is void for a function that takes no object.
template <class F, class Self, class... Args>
struct Invoker {
    using Result = typename Signature<F>::Result;

    static constexpr bool kIsDirect =
        (ScalarType<std::remove_cvref_t<Args>> && ...) &&
        (std::is_void_v<Result> || (ScalarType<Result> && !std::is_reference_v<Result>));

    template <std::size_t... I>
    static Result Apply(F f, [[maybe_unused]] Object* self, [[maybe_unused]] const Value* args,
                        std::index_sequence<I...>) {
        if constexpr (std::is_void_v<Self>) {
            return f(ConverterOf<Args>::From(args[I])...);
        } else if constexpr (std::is_member_function_pointer_v<F>) {
            return (static_cast<Self*>(self)->*f)(ConverterOf<Args>::From(args[I])...);
        } else {
            return f(*static_cast<Self*>(self), ConverterOf<Args>::From(args[I])...);
        }
    }

    template <std::size_t... I>
    static Result ApplyDirect(F f, [[maybe_unused]] Object* self,
                              [[maybe_unused]] const Scalar* args, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<Self>) {
            return f(FromScalar<std::remove_cvref_t<Args>>(args[I])...);
        } else if constexpr (std::is_member_function_pointer_v<F>) {
            return (static_cast<Self*>(self)->*f)(
                FromScalar<std::remove_cvref_t<Args>>(args[I])...);
        } else {
            return f(*static_cast<Self*>(self), FromScalar<std::remove_cvref_t<Args>>(args[I])...);
        }
    }

    static DirectResult InvokeDirect(const Function& function, Object* self, const Scalar* args) {
        constexpr std::index_sequence_for<Args...> indices;
        try {
            if constexpr (std::is_void_v<Result>) {
                ApplyDirect(TargetOf<F>(function), self, args, indices);
                return {{}, false};
            } else {
                return {ToScalar(ApplyDirect(TargetOf<F>(function), self, args, indices)), false};
            }
        } catch (...) {
            DirectFailure() = std::current_exception();
            return {{}, true};
        }
    }

    static Value Invoke(const Function& function, Object* self, const Value* args) {
        constexpr std::index_sequence_for<Args...> indices;
        if constexpr (std::is_void_v<Result>) {
            Apply(TargetOf<F>(function), self, args, indices);
            return {};
        } else {
            return ConverterOf<Result>::To(Apply(TargetOf<F>(function), self, args, indices));
        }
    }
};

template <class Target>
Function MakeFunction(Target target, decltype(Function::invoke) invoke,
                      std::span<const Shape* const> parameters, const Shape& result) {
    Function function{invoke, {}, parameters, &result};
    static_assert(std::is_trivially_copyable_v<Target> && sizeof(Target) <= sizeof function.target);
    if constexpr (!std::is_empty_v<Target>) {
        std::memcpy(function.target.data(), &target, sizeof(Target));
    }
    return function;
}

template <class Self, class F, class... Args>
Function Wrap(F f, Pack<Args...>) {
    static_assert(sizeof...(Args) <= Function::kMaxParameters);
    using Call = Invoker<F, Self, Args...>;
    Function function = MakeFunction(f, &Call::Invoke, kShapesOf<Args...>,
                                     ConverterOf<typename Signature<F>::Result>::shape);
    if constexpr (Call::kIsDirect) function.direct = &Call::InvokeDirect;
    return function;
}

template <class F>
Function WrapStatic(F f) {
    return Wrap<void>(f, typename Signature<F>::Parameters{});
}

template <class T, class F>
Function WrapMethod(F f) {
    return [f]<class Self, class... Args>(Pack<Self, Args...>) {
        return Wrap<T>(f, Pack<Args...>{});
    }(typename Signature<F>::Parameters{});
}

// `Place` points to a data member of T or to a static.
template <class T, class Place>
struct FieldAccess {
    static auto& Locate(const Function& function, [[maybe_unused]] Object* self) {
        if constexpr (std::is_member_pointer_v<Place>) {
            return static_cast<T*>(self)->*TargetOf<Place>(function);
        } else {
            return *TargetOf<Place>(function);
        }
    }
    using Data = std::remove_reference_t<decltype(Locate({}, nullptr))>;

    static Value Get(const Function& function, Object* self, const Value*) {
        return ToValue(Locate(function, self));
    }
    static Value Set(const Function& function, Object* self, const Value* value) {
        Locate(function, self) = ConverterOf<Data>::From(*value);
        return {};
    }
    static Value View(const Function& function, Object* self, const Value*) {
        return ToValue(ScriptEvent::Of(*self, Locate(function, self)));
    }
    static Value Clear(const Function& function, Object* self, const Value*) {
        Locate(function, self).Clear();
        return {};
    }
};

// The part of Class<T> that does not depend on T.
class ClassBuilder {
protected:
    explicit ClassBuilder(Type& type) : type_(type) {}

    void AddData(const char* name, Member::Role role, bool isStatic, Extras extras,
                 const Function& get, const Function& set);
    void AddCallable(const char* name, Member::Role role, bool isStatic, Extras extras,
                     const Function& function);

    Type& type_;
};

}  // namespace detail

template <class T>
class Class : detail::ClassBuilder {
    using Role = Member::Role;

public:
    explicit Class(Type& type) : ClassBuilder(type) {}

    // Needed for every base but Object.
    template <class B>
    Class& Base() {
        static_assert(std::derived_from<T, B>);
        type_.Derive(TypeOf<B>());
        return *this;
    }

    // For a class that scripts and content know by another name than C++ does.
    Class& Named(const char* name) {
        type_.name = name;
        return *this;
    }

    // Scripts find the class inside this global table or class.
    Class& In(const char* scope) {
        type_.scope = scope;
        return *this;
    }

    // What else must be known along with the class, such as the format of its files.
    Class& OnRegister(void (*step)()) {
        type_.onRegister = step;
        return *this;
    }

    // One line for the reference: what the class is for.
    Class& Summary(const char* text) {
        type_.summary = text;
        return *this;
    }

    // Lets scripts make instances, by a C++ constructor or by a function that gives the new object.
    template <class... Args, MemberExtra... Tail>
    Class& Constructor(Tail... tail) {
        return Constructor([](Args... args) { return std::make_shared<T>(args...); }, tail...);
    }
    template <class F, MemberExtra... Tail>
    requires(!MemberExtra<F>) Class& Constructor(F make, Tail... tail) {
        AddCallable("new", Role::Constructor, true, detail::ExtrasOf(tail...),
                    detail::WrapStatic(make));
        return *this;
    }

    // A data member, or a static. A data member is authored, cloned and seen by scripts.
    template <class Place, MemberExtra... Tail>
    Class& Field(const char* name, Place place, Tail... tail) {
        return AddField(name, Role::Field, place, detail::ExtrasOf(tail...));
    }

    // A Callback that scripts assign. It is dropped when its object is destroyed.
    template <class Place, MemberExtra... Tail>
    Class& Callback(const char* name, Place place, Tail... tail) {
        return AddField(name, Role::Callback, place, detail::ExtrasOf(tail...));
    }

    // An Event that scripts listen to. Its listeners are dropped when its object is destroyed.
    template <class Place, MemberExtra... Tail>
    Class& Event(const char* name, Place place, Tail... tail) {
        using Access = detail::FieldAccess<T, Place>;
        AddData(name, Role::Event, false, detail::ExtrasOf(tail...),
                detail::MakeFunction(place, &Access::View, {}, Convert<ScriptEvent>::shape),
                detail::MakeFunction(place, &Access::Clear, {}, Convert<void>::shape));
        return *this;
    }

    template <class Get, MemberExtra... Tail>
    Class& Property(const char* name, Get get, Tail... tail) {
        AddData(name, Role::Property, false, detail::ExtrasOf(tail...), detail::WrapMethod<T>(get),
                {});
        return *this;
    }

    // Authored and cloned like a field, so its setter also runs on templates and before the
    // creation hook. One that is derived from other members, or that acts, is kNotAuthored; a
    // kHidden field of the same name may then carry the authored value.
    template <class Get, class Set, MemberExtra... Tail>
    requires(!MemberExtra<Set>) Class& Property(const char* name, Get get, Set set, Tail... tail) {
        AddData(name, Role::Property, false, detail::ExtrasOf(tail...), detail::WrapMethod<T>(get),
                detail::WrapMethod<T>(set));
        return *this;
    }

    template <class Get, MemberExtra... Tail>
    Class& StaticProperty(const char* name, Get get, Tail... tail) {
        AddData(name, Role::Property, true, detail::ExtrasOf(tail...), detail::WrapStatic(get), {});
        return *this;
    }

    template <class Get, class Set, MemberExtra... Tail>
    requires(!MemberExtra<Set>) Class& StaticProperty(const char* name, Get get, Set set,
                                                      Tail... tail) {
        AddData(name, Role::Property, true, detail::ExtrasOf(tail...), detail::WrapStatic(get),
                detail::WrapStatic(set));
        return *this;
    }

    // A name that is given again is overloaded; the first meaning given serves them all. Trailing
    // parameters that may be nil are optional.
    template <class F, MemberExtra... Tail>
    Class& Method(const char* name, F method, Tail... tail) {
        AddCallable(name, Role::Method, false, detail::ExtrasOf(tail...),
                    detail::WrapMethod<T>(method));
        return *this;
    }

    template <class F, MemberExtra... Tail>
    Class& Static(const char* name, F function, Tail... tail) {
        AddCallable(name, Role::Method, true, detail::ExtrasOf(tail...),
                    detail::WrapStatic(function));
        return *this;
    }

private:
    template <class Place>
    Class& AddField(const char* name, Role role, Place place, detail::Extras extras) {
        using Access = detail::FieldAccess<T, Place>;
        using Data = typename Access::Data;
        Function set;
        if constexpr (!std::is_const_v<Data>) {
            set = detail::MakeFunction(place, &Access::Set, kShapesOf<Data>, Convert<void>::shape);
        }
        extras.flags = extras.flags | kOutlivesObject;
        AddData(name, role, !std::is_member_pointer_v<Place>, extras,
                detail::MakeFunction(place, &Access::Get, {}, ConverterOf<Data>::shape), set);
        return *this;
    }
};

template <class E>
class Enum {
public:
    explicit Enum(Type& type) : type_(type) {}

    Enum& Named(const char* name) {
        type_.name = name;
        return *this;
    }

    // One line for the reference: what the values choose between.
    Enum& Summary(const char* text) {
        type_.summary = text;
        return *this;
    }

    Enum& Value(const char* name, E value) {
        type_.enumerators.push_back({name, static_cast<std::int64_t>(value)});
        return *this;
    }

    // For the usual enumeration, which counts up from 0.
    Enum& Values(std::initializer_list<const char*> names) {
        for (const char* name : names) Value(name, static_cast<E>(type_.enumerators.size()));
        return *this;
    }

private:
    Type& type_;
};

namespace detail {

template <class T>
const Type& BuildType() {
    Type& type = NewType(typeid(T));
    if constexpr (std::is_enum_v<T>) {
        Enum<T> description(type);
        Describe(description);
    } else {
        if constexpr (std::derived_from<T, Object> && !std::same_as<T, Object>) {
            type.Derive(TypeOf<Object>());
            if constexpr (std::is_default_constructible_v<T>) {
                type.create = []() -> std::shared_ptr<Object> { return T::template Make<T>(); };
            }
        }
        Class<T> description(type);
        T::Describe(description);
    }
    return type;
}

}  // namespace detail

template <class T>
const Type& TypeOf() {
    static const Type& type = detail::BuildType<T>();
    return type;
}

template <class... Ts>
TypeList TypesOf() {
    return {&TypeOf<Ts>()...};
}

}  // namespace tarvo::engine

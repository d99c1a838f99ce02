// The base of every described class that has instances, and the reference that notices their end.
//
// Scene objects and components belong to the scene and are held through Ref<T>. Assets and plain
// objects are held through std::shared_ptr. A copyable plain object may also be a field by value.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace tarvo::engine {

class Object;
class Type;
template <class T>
class Class;
template <class E>
class Enum;

namespace detail {

// A slot is reused under a new generation, so an old ticket can never name a newer object.
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
    // While the slot is free, the next free one (0 for none): the free slots cost no list of their
    // own, since this fills what would be padding.
    std::uint32_t nextFree = 0;
};

struct Ticket {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool operator==(const Ticket&) const = default;
};

extern const Slot* slots;

}  // namespace detail

class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    // A copy is another object: it takes nothing of the original's identity.
    Object(const Object&) : enable_shared_from_this() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    static void Describe(Class<Object>& c);

    // How a description makes an instance; a base that must prepare its instances hides this.
    template <class T>
    static std::shared_ptr<T> Make() {
        return std::make_shared<T>();
    }

    // The description of the object's own class, or `fallback` while that class has none.
    const Type& GetType(const Type& fallback) const;
    const Type& GetType() const;

    // Unique in the process and never 0. Later objects have greater ids if asked in that order.
    int InstanceId() const;

    // A destroyed object lingers as long as something shares it, but is of no further use.
    bool IsDestroyed() const { return destroyed_; }

    template <class T>
    std::shared_ptr<T> Share() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    // For the object's owner. Empties every Ref to it and drops its described callbacks.
    void MarkDestroyed();

private:
    template <class>
    friend class Ref;

    detail::Ticket Ticket() const { return ticket_.slot || destroyed_ ? ticket_ : TakeSlot(); }
    detail::Ticket TakeSlot() const;
    void ReleaseSlot();

    mutable const Type* type_ = nullptr;
    mutable detail::Ticket ticket_;
    mutable int instanceId_ = 0;
    bool destroyed_ = false;
};

[[noreturn]] void ThrowEmptyRef();

// A reference that does not own and reads as null once its object is destroyed. It is two integers:
// capture and copy it freely. Only the main thread makes or reads one.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ticket_(object ? object->Object::Ticket() : detail::Ticket{}) {}
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : ticket_(other.ticket_) {}

    T* Get() const { return static_cast<T*>(Resolve()); }
    explicit operator bool() const { return Resolve() != nullptr; }

    // Going through an empty reference is an Error, not a crash.
    T& operator*() const {
        Object* const object = Resolve();
        if (!object) ThrowEmptyRef();
        return static_cast<T&>(*object);
    }
    T* operator->() const { return &**this; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Resolve() == b.Resolve(); }

private:
    template <class>
    friend class Ref;

    Object* Resolve() const {
        const detail::Slot& slot = detail::slots[ticket_.slot];
        return slot.generation == ticket_.generation ? slot.object : nullptr;
    }

    detail::Ticket ticket_;
};

// For shared objects, which their owner may destroy under those who still hold them.
template <class T>
bool IsAlive(const std::shared_ptr<T>& object) {
    return object && !object->IsDestroyed();
}

}  // namespace tarvo::engine

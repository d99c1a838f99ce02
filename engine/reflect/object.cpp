/*
 * Gives objects slots in one shared table, through which a Ref finds its object by index and
 * generation. A slot is taken when the first Ref to an object is made and given back by
 * MarkDestroyed or the destructor, whichever comes first. Giving it back raises the generation, so
 * tickets handed out earlier stop matching. An object's type and id are likewise worked out on
 * first request and kept in the object.
 */
#include "engine/reflect/object.h"

#include <limits>
#include <utility>
#include <vector>

#include "engine/reflect/class.h"

namespace tarvo::engine {
namespace {

// Slot 0, which a default ticket names: it holds a null object, so an empty Ref resolves without a
// special case.
constexpr detail::Slot kNoObject;

struct SlotTable {
    std::vector<detail::Slot> slots{kNoObject};
    // The slot freed last, which is taken first; 0 when none is free.
    std::uint32_t firstFree = 0;
};

// Never destroyed: objects held by statics give their slots back after main has returned.
SlotTable& Slots() {
    static SlotTable* const table = new SlotTable;
    return *table;
}

}  // namespace

// Constant-initialized, so even a Ref read during static initialization, before the table exists,
// finds slot 0.
constinit const detail::Slot* detail::slots = &kNoObject;

void ThrowEmptyRef() { throw Error("an object that is needed is missing or has been destroyed"); }

Object::~Object() { ReleaseSlot(); }

void Object::Describe(Class<Object>& c) {
    c.Summary("What every engine and framework class derives from.")
        .Property("instanceId", &Object::InstanceId, kOutlivesObject,
                  "a number that no other object of this run has");
}

const Type& Object::GetType(const Type& fallback) const {
    // A miss is not remembered, so a class described later is still found.
    if (!type_) type_ = FindType(typeid(*this));
    return type_ ? *type_ : fallback;
}

const Type& Object::GetType() const { return GetType(TypeOf<Object>()); }

int Object::InstanceId() const {
    static int lastId = 0;
    if (instanceId_ == 0) instanceId_ = ++lastId;
    return instanceId_;
}

void Object::MarkDestroyed() {
    // The flag comes first: while the callbacks are dropped, old Refs already read as null, and a
    // new Ref gets an empty ticket instead of a fresh slot.
    destroyed_ = true;
    ReleaseSlot();
    GetType().DropCallbacks(*this);
}

detail::Ticket Object::TakeSlot() const {
    SlotTable& table = Slots();
    if (table.firstFree == 0) {
        table.firstFree = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
        // Growing may move the slots, and Ref::Resolve reads them through this pointer.
        detail::slots = table.slots.data();
    }
    const std::uint32_t index = table.firstFree;
    detail::Slot& slot = table.slots[index];
    table.firstFree = std::exchange(slot.nextFree, 0);
    slot.object = const_cast<Object*>(this);
    ticket_ = {index, slot.generation};
    return ticket_;
}

// A slot whose generations have run out is never used again.
void Object::ReleaseSlot() {
    // Makes a second release harmless, as when the destructor follows MarkDestroyed.
    if (ticket_.slot == 0) return;
    SlotTable& table = Slots();
    detail::Slot& slot = table.slots[ticket_.slot];
    slot.object = nullptr;
    // With ticket {5, 0} the slot goes to generation 1: old Refs compare 0 with 1 and read null,
    // and the next object there gets {5, 1}.
    if (++slot.generation != std::numeric_limits<std::uint32_t>::max()) {
        slot.nextFree = std::exchange(table.firstFree, ticket_.slot);
    }
    ticket_ = {};
}

}  // namespace tarvo::engine

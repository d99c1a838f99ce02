/*
 * Keeps the process-wide registry of types and answers questions about their members. NewType
 * creates an entry under its C++ class, Derive and Add fill it in, and RegisterTypes then makes it
 * known by name. Member lookups and walks go through a type's lineage, which runs from the root to
 * the type itself.
 */
#include "engine/reflect/type.h"

#include <cxxabi.h>
#include <fmt/core.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <typeindex>
#include <unordered_map>

#include "engine/base/c_handle.h"
#include "engine/base/error.h"

namespace tarvo::engine {
namespace {

// byName points into byCppType, whose elements keep their addresses when the map grows.
struct Registry {
    std::unordered_map<std::type_index, Type> byCppType;
    std::map<std::string, const Type*, std::less<>> byName;
};

// Never destroyed: objects held by statics are still asked for their type at exit.
Registry& TheRegistry() {
    static Registry* const registry = new Registry;
    return *registry;
}

// Walks from the most derived class to the root. A member that fails the predicate hides nothing:
// the search goes on to a base's member of that name.
template <class Predicate>
const Member* FindMember(const Type& type, std::string_view name, Predicate fits) {
    for (auto owner = type.lineage.rbegin(); owner != type.lineage.rend(); ++owner) {
        for (const Member& member : (*owner)->members) {
            if (member.name == name && fits(member)) return &member;
        }
    }
    return nullptr;
}

}  // namespace

// One for each thread, so a failure is picked up on the thread where the call was made.
std::exception_ptr& DirectFailure() {
    thread_local std::exception_ptr failure;
    return failure;
}

bool Shape::IsEnumerator(std::int64_t integer) const {
    return std::ranges::count(type().enumerators, integer, &Type::Enumerator::value) > 0;
}

std::string Shape::Name() const {
    if (type) return type().name;
    // Recurses into the element, giving "list of list of string"; a map names only its values.
    if (kind == Kind::List || kind == Kind::Map)
        return fmt::format("{} of {}", NameOf(kind), element->Name());
    return std::string(NameOf(kind));
}

std::string Shape::FullName() const {
    if (kind == Kind::Function) {
        // Borrows Function's formatting, giving for example "function(string) -> integer".
        return "function" + Function{.parameters = parameters, .result = element}.Signature();
    }
    return nullable && kind != Kind::Any ? Name() + "?" : Name();
}

std::string Function::ParameterList() const {
    std::string list;
    for (const Shape* shape : parameters) list += (list.empty() ? "" : ", ") + shape->FullName();
    return "(" + list + ")";
}

std::string Function::Signature() const {
    return ParameterList() + (result->kind == Kind::Nil ? "" : " -> " + result->FullName());
}

// Needs a setter, since a value from content must be written. kReadOnly and kHidden do not matter
// here, as they limit only scripts.
bool Member::IsAuthored() const {
    return (role == Role::Field || role == Role::Property) && set && !isStatic &&
           !Has(kNotAuthored);
}

const Member* Type::FindAuthored(std::string_view memberName) const {
    return FindMember(*this, memberName, [](const Member& m) { return m.IsAuthored(); });
}

const Member* Type::FindMethod(std::string_view memberName) const {
    return FindMember(*this, memberName, [](const Member& m) { return m.IsCallable(); });
}

const std::vector<const Member*>& Type::AuthoredMembers() const {
    // Built on the first call and then kept, so the description must be complete by then: members
    // added later would be missing, and could move those pointed to.
    if (!authored_.empty()) return authored_;
    for (const Type* owner : lineage) {
        for (const Member& member : owner->members) {
            // Where a base and a derived class both have an authored "size", FindAuthored returns
            // the derived one, so the base's is left out.
            if (member.IsAuthored() && FindAuthored(member.name) == &member) {
                authored_.push_back(&member);
            }
        }
    }
    return authored_;
}

void Type::DropCallbacks(Object& object) const {
    const Value none;
    for (const Type* owner : lineage) {
        for (const Member& member : owner->members) {
            const bool holdsCallbacks =
                member.role == Member::Role::Callback || member.role == Member::Role::Event;
            // Static members belong to no single object, so destroying one must not clear them.
            if (holdsCallbacks && !member.isStatic) member.set(&object, &none);
        }
    }
}

// Copies the base's lineage as it stands, so the base must be derived first. From {A, B} a class C
// gets {A, B, C}, and Is(B) then needs to look only at index 1.
void Type::Derive(const Type& base) {
    lineage = base.lineage;
    lineage.push_back(this);
}

void Type::Add(Member member) {
    const auto overloaded = std::ranges::find_if(members, [&](const Member& earlier) {
        return member.IsCallable() && earlier.role == member.role &&
               earlier.isStatic == member.isStatic && std::string_view(earlier.name) == member.name;
    });
    // A callable member arrives with its one overload, which moves to the earlier member of the
    // same name, role and staticness. The first meaning given stays.
    if (overloaded != members.end()) {
        overloaded->overloads.push_back(member.overloads.front());
        if (!overloaded->meaning) overloaded->meaning = member.meaning;
        return;
    }
    member.owner = this;
    members.push_back(std::move(member));
}

void RegisterTypes(const TypeList& types) {
    for (const Type* type : types) {
        // Registering a type again changes nothing, and onRegister runs only the first time. The
        // entry exists before onRegister is called, so a nested registration of the same type ends
        // here.
        const auto [entry, added] = TheRegistry().byName.emplace(type->name, type);
        if (entry->second != type) throw Error("two classes are named " + type->name);
        if (added && type->onRegister) type->onRegister();
    }
}

const Type* FindType(std::string_view name) {
    const auto found = TheRegistry().byName.find(name);
    return found == TheRegistry().byName.end() ? nullptr : found->second;
}

TypeList RegisteredTypes() {
    TypeList types;
    for (const auto& entry : TheRegistry().byName) types.push_back(entry.second);
    return types;
}

const Type* FindType(const std::type_info& cppType) {
    const auto found = TheRegistry().byCppType.find(cppType);
    return found == TheRegistry().byCppType.end() ? nullptr : &found->second;
}

std::string ClassNameOf(const std::type_info& cppType) {
    // The demangled name is allocated with malloc, hence std::free. If demangling fails, the raw
    // name is used.
    const CHandle<char, std::free> full(
        abi::__cxa_demangle(cppType.name(), nullptr, nullptr, nullptr));
    const std::string_view name = full ? full.get() : cppType.name();
    // "tarvo::engine::Object" gives "Object". Without a colon, rfind returns npos, and adding 1
    // wraps to 0, which keeps the whole name.
    return std::string(name.substr(name.rfind(':') + 1));
}

Type& detail::NewType(const std::type_info& cppType) {
    // Built in place in the map, because a Type's lineage holds its own address from the start.
    Type& type = TheRegistry().byCppType[cppType];
    type.name = ClassNameOf(cppType);
    return type;
}

}  // namespace tarvo::engine

/*
 * Calls component methods that content names by string, and tells beforehand whether such a call
 * could work. Invoke matches the actual values of an event against the overloads, while Problem
 * does the same search with the shapes alone, so the two have to keep the same rules. The list of
 * sites lets a check of content find the wired events of the described classes.
 */
#include "engine/ui/events/wired_event.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/near_names.h"
#include "engine/reflect/class.h"

namespace tarvo::engine {
namespace {

// Built on the first call, so that a site may be added while other static objects are still being
// set up.
std::vector<WiredEventSite>& Sites() {
    static std::vector<WiredEventSite> sites;
    return sites;
}

bool Takes(const Function& function, std::span<const Value> arguments) {
    const auto fits = [](const Shape* shape, const Value& value) {
        return shape->kind == value.GetKind() &&
               (shape->kind != Kind::Integer || shape->Admits(value.AsInteger())) &&
               (shape->kind != Kind::Object || value.AsObject().GetType().Is(shape->type()));
    };
    // Also compares the counts, so an overload with more or fewer parameters never fits.
    return std::ranges::equal(function.parameters, arguments, fits);
}

// Whether some value of the shape `given` would pass Takes for a parameter of the shape `wanted`.
bool MayFit(const Shape* wanted, const Shape* given) {
    if (wanted->kind != given->kind) return false;
    // Ranges need only overlap: 0 to 255 wanted and -128 to 127 given share 0 to 127. If either
    // shape names a type, the equal kinds are enough.
    if (wanted->kind == Kind::Integer && !wanted->type && !given->type)
        return wanted->min <= given->max && given->min <= wanted->max;
    // Either may derive from the other, since a value given as the base may turn out to be the
    // derived type.
    if (wanted->kind == Kind::Object)
        return given->type().Is(wanted->type()) || wanted->type().Is(given->type());
    return true;
}

std::string NoMethodText(const Type& type, std::string_view method) {
    return fmt::format("{} has no method \"{}\" that takes this event", type.name, method);
}

const Function* FindOverload(const Member* method, std::span<const Value> arguments) {
    if (!method) return nullptr;
    // An overload that takes the values wins over one that takes none, wherever it is declared.
    for (const auto given : {arguments, arguments.first(0)}) {
        for (const Function& overload : method->overloads) {
            if (Takes(overload, given)) return &overload;
        }
    }
    return nullptr;
}

}  // namespace

void WiredCall::Describe(Class<WiredCall>& c) {
    c.Summary("A method of a component that content wires to an event of a control.")
        .Field("target", &WiredCall::target, "the component whose method is called")
        .Field("method", &WiredCall::method,
               "the name of the method, which takes the event's values or none");
}

void WiredCall::Invoke(std::span<const Value> arguments) const {
    if (!target) return;
    const Type& type = target->GetType();
    if (const Function* const function = FindOverload(type.FindMethod(method), arguments)) {
        Guarded([&] { (*function)(target.Get(), arguments.data()); });
    } else {
        Log::Error(NoMethodText(type, method));
    }
}

std::string WiredCall::Problem(std::span<const Shape* const> eventParameters) const {
    // Not a problem, because Invoke does nothing without a target.
    if (!target) return "";
    const Type& type = target->GetType();
    const Member* const member = type.FindMethod(method);
    if (member) {
        for (const auto given : {eventParameters, eventParameters.first(0)}) {
            for (const Function& overload : member->overloads) {
                if (std::ranges::equal(overload.parameters, given, MayFit)) return "";
            }
        }
        return NoMethodText(type, method);
    }
    // The name itself is unknown here, so the methods of the whole lineage are gathered to suggest
    // a near one.
    std::vector<std::string> methods;
    for (const Type* owner : type.lineage) {
        for (const Member& other : owner->members) {
            if (other.role == Member::Role::Method) methods.emplace_back(other.name);
        }
    }
    return NoMethodText(type, method) + DidYouMean(method, methods);
}

// Adding a site may move the list, so a span taken earlier must not be used after that.
std::span<const WiredEventSite> WiredEventSites() { return Sites(); }

void detail::AddWiredEventSite(const WiredEventSite& site) { Sites().push_back(site); }

}  // namespace tarvo::engine

#include "engine/ui/events/wired_event.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/base/log.h"
#include "engine/reflect/class.h"

namespace tarvo::engine {
namespace {

bool Takes(const Function& function, std::span<const Value> arguments) {
    const auto fits = [](const Shape* shape, const Value& value) {
        return shape->kind == value.GetKind() &&
               (shape->kind != Kind::Integer || shape->Admits(value.AsInteger())) &&
               (shape->kind != Kind::Object || value.AsObject().GetType().Is(shape->type()));
    };
    return std::ranges::equal(function.parameters, arguments, fits);
}

const Function* FindOverload(const Member* method, std::span<const Value> arguments) {
    if (!method) return nullptr;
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
        Log::Error(fmt::format("{} has no method \"{}\" that takes this event", type.name, method));
    }
}

}  // namespace tarvo::engine

// An event that a template can wire to methods of components, besides the listeners that code adds:
//
//   "onClick": [{ "target": { "ref": "Panel", "type": "Bag" }, "method": "Close" }]
//
// The wired calls come first, and Clear leaves them in place.
#pragma once

#include "engine/base/event.h"
#include "engine/reflect/convert.h"
#include "engine/scene/component.h"

namespace tarvo::engine {

struct WiredCall : Object {
    static void Describe(Class<WiredCall>& c);

    // The method takes the event's arguments, or none. A failure is logged.
    void Invoke(std::span<const Value> arguments) const;
    // Why Invoke could never run the method when the event gives arguments of these shapes; empty
    // if it could.
    std::string Problem(std::span<const Shape* const> eventParameters) const;

    Ref<Component> target;
    std::string method;
};

// A wired event of a class, as a check of content sees it.
struct WiredEventSite {
    const std::type_info* owner;
    const char* name;
    std::span<const Shape* const> parameters;
    const std::vector<WiredCall>& (*calls)(const Object& owner);
};

// Those of the classes that are described so far.
std::span<const WiredEventSite> WiredEventSites();

namespace detail {
void AddWiredEventSite(const WiredEventSite& site);
}  // namespace detail

template <class... Args>
class WiredEvent : public Event<Args...> {
public:
    // `WiredEvent<>::Describe<&Button::onClick>(c, "onClick", "raised when ...")`
    template <auto Place, class T>
    static void Describe(Class<T>& c, const char* name, const char* meaning = nullptr) {
        c.Event(name, Place, meaning)
            .Property(
                name, [](T& owner) { return (owner.*Place).wired; },
                [](T& owner, std::vector<WiredCall> calls) { (owner.*Place).wired = calls; },
                kHidden, "methods of components that content wires to the event; they run first");
        detail::AddWiredEventSite({&typeid(T), name, kShapesOf<Args...>,
                                   [](const Object& owner) -> const std::vector<WiredCall>& {
                                       return (static_cast<const T&>(owner).*Place).wired;
                                   }});
    }

    void operator()(Args... args) const {
        for (const WiredCall& call : wired) {
            call.Invoke(std::array<Value, sizeof...(Args)>{ToValue(args)...});
        }
        Event<Args...>::operator()(args...);
    }

    std::vector<WiredCall> wired;
};

}  // namespace tarvo::engine

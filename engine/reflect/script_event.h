// An event as scripts see it: `button.onClick:Add(function() end)`.
#pragma once

#include "engine/base/event.h"
#include "engine/reflect/convert.h"

namespace tarvo::engine {

class ScriptEvent : public Object {
public:
    static void Describe(Class<ScriptEvent>& c);

    // A view of `event`, which is a field of `owner`.
    template <class... Args>
    static std::shared_ptr<ScriptEvent> Of(Object& owner, Event<Args...>& event) {
        auto view = std::make_shared<ScriptEvent>();
        view->owner_ = owner.shared_from_this();
        view->add_ = [&event](const Value& f) { event.Add(Convert<Action<Args...>>::From(f)); };
        view->remove_ = [&event](const void* function) {
            event.RemoveIf([&](const Action<Args...>& f) { return Matches(f.Script(), function); });
        };
        return view;
    }

    void Add(const Value& function);
    void Remove(const Value& function);
    // Removes the scripts' listeners. Native ones are part of how their components work, and stay.
    void Clear() { remove_(nullptr); }

private:
    static bool Matches(const std::shared_ptr<ScriptHandle>& listener, const void* function) {
        return listener && (!function || listener->Identity() == function);
    }

    std::shared_ptr<Object> owner_;
    Action<const Value&> add_;
    Action<const void*> remove_;
};

}  // namespace tarvo::engine

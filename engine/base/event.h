// A list of callbacks that run in the order they were added. A listener may add or remove
// listeners, or destroy the event, while it is being raised: one that is added waits for the next
// time, one that is removed is not called any more. Raising allocates nothing. Not thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/callback.h"

namespace tarvo::engine {

// Names a listener to the event that it was added to. No listener has the id 0.
using ListenerId = std::uint64_t;

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { Clear(); }

    // An empty callback is not added.
    ListenerId Add(Action<Args...> callback) {
        if (!callback) return 0;
        Edit().push_back(std::make_shared<Listener>(Listener{++lastId_, std::move(callback)}));
        return lastId_;
    }

    void Remove(ListenerId id) {
        RemoveListeners([id](const Listener& listener) { return listener.id == id; });
    }

    template <class Predicate>
    void RemoveIf(Predicate matches) {
        RemoveListeners([&](const Listener& listener) { return matches(listener.callback); });
    }

    void Clear() {
        RemoveListeners([](const Listener&) { return true; });
    }

    bool IsEmpty() const { return !listeners_ || listeners_->empty(); }

    void operator()(Args... args) const {
        const std::shared_ptr<const List> raising = listeners_;
        if (!raising) return;
        for (const auto& listener : *raising) listener->callback(args...);
    }

private:
    struct Listener {
        ListenerId id;
        Action<Args...> callback;
    };
    using List = std::vector<std::shared_ptr<Listener>>;

    // A list that is being raised is left to that walk, and a copy is edited.
    List& Edit() {
        if (!listeners_) {
            listeners_ = std::make_shared<List>();
        } else if (listeners_.use_count() > 1) {
            listeners_ = std::make_shared<List>(*listeners_);
        }
        return *listeners_;
    }

    template <class Predicate>
    void RemoveListeners(Predicate matches) {
        if (IsEmpty()) return;
        std::erase_if(Edit(), [&](const std::shared_ptr<Listener>& listener) {
            if (!matches(*listener)) return false;
            listener->callback = nullptr;
            return true;
        });
    }

    std::shared_ptr<List> listeners_;
    ListenerId lastId_ = 0;
};

}  // namespace tarvo::engine

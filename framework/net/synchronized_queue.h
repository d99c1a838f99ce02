// A first-in, first-out queue that any thread may use. It keeps the sum of what its items weigh, so
// that a producer can hold back while the consumer lags.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace tarvo {

struct WeighOne {
    template <class T>
    std::size_t operator()(const T&) const {
        return 1;
    }
};

template <class T, class Weigh = WeighOne>
class SynchronizedQueue {
public:
    void Push(T item) {
        const std::lock_guard lock(mutex_);
        weight_ += Weigh{}(item);
        items_.push_back(std::move(item));
        pushed_.notify_all();
    }

    std::optional<T> Pop() {
        const std::lock_guard lock(mutex_);
        if (items_.empty()) return std::nullopt;
        std::optional<T> first = std::move(items_.front());
        items_.pop_front();
        weight_ -= Weigh{}(*first);
        return first;
    }

    std::size_t Weight() const {
        const std::lock_guard lock(mutex_);
        return weight_;
    }

    // For a queue that one thread alone takes from.
    T Await() {
        std::unique_lock lock(mutex_);
        pushed_.wait(lock, [this] { return !items_.empty(); });
        lock.unlock();
        return *Pop();
    }

    void Clear() {
        const std::lock_guard lock(mutex_);
        items_.clear();
        weight_ = 0;
    }

    // Gives whether there is one.
    bool WaitForItem(std::chrono::duration<double> atMost) {
        std::unique_lock lock(mutex_);
        return pushed_.wait_for(lock, atMost, [this] { return !items_.empty(); });
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable pushed_;
    std::deque<T> items_;
    std::size_t weight_ = 0;
};

}  // namespace tarvo

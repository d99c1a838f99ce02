// A first-in, first-out queue that any thread may use.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace tarvo {

template <class T>
class SynchronizedQueue {
public:
    void Push(T item) {
        const std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
        pushed_.notify_all();
    }

    std::optional<T> Pop() {
        const std::lock_guard lock(mutex_);
        if (items_.empty()) return std::nullopt;
        std::optional<T> first = std::move(items_.front());
        items_.pop_front();
        return first;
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
    }

    // Gives whether there is one.
    bool WaitForItem(std::chrono::duration<double> atMost) {
        std::unique_lock lock(mutex_);
        return pushed_.wait_for(lock, atMost, [this] { return !items_.empty(); });
    }

private:
    std::mutex mutex_;
    std::condition_variable pushed_;
    std::deque<T> items_;
};

}  // namespace tarvo

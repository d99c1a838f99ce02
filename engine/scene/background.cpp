/*
 * Two threads run posted work, begun in the order it arrives. The first post creates the pool;
 * each post queues an action and wakes one thread, which takes it out under the mutex and runs it
 * with the mutex released. The Shutdown phase destroys the pool.
 */
#include "engine/scene/background.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/threads.h"
#include "engine/scene/frame.h"

namespace tarvo::engine {
namespace {

// Work that has not begun when the pool goes is dropped; nobody is left to ask for it.
class Workers {
public:
    Workers() {
        constexpr int kCount = 2;
        for (int i = 0; i < kCount; ++i) {
            threads_.push_back(StartThread([this](const std::stop_token& stop) { Serve(stop); }));
        }
    }

    void Post(Action<> work) {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
        posted_.notify_one();
    }

private:
    void Serve(const std::stop_token& stop) {
        while (const Action<> work = Next(stop)) work();
    }

    Action<> Next(const std::stop_token& stop) {
        std::unique_lock lock(mutex_);
        posted_.wait(lock, stop, [this] { return !queue_.empty(); });
        // The wait also ends on a stop, when the queue may be empty.
        if (stop.stop_requested()) return nullptr;
        Action<> work = std::move(queue_.front());
        queue_.pop_front();
        return work;
    }

    std::mutex mutex_;
    std::condition_variable_any posted_;
    std::deque<Action<>> queue_;
    // Last, so destroyed first: the threads are told to stop and joined while the mutex and the
    // queue still exist.
    std::vector<std::jthread> threads_;
};

}  // namespace

void detail::PostToWorkers(Action<> work) {
    static std::unique_ptr<Workers> workers;
    if (!workers) {
        workers = std::make_unique<Workers>();
        Frame::Listen(FramePhase::Shutdown, [] { workers.reset(); });
    }
    workers->Post(std::move(work));
}

}  // namespace tarvo::engine

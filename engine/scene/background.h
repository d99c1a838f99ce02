// Work that a routine has done off the main thread:
//
//   Background<Bytes> reading([path] { return ReadFile(path); });
//   co_await reading.Finish();
//   Use(reading.Take());
//
// The work must own what it touches: a routine that is stopped does not wait for it.
#pragma once

#include <chrono>
#include <future>

#include "engine/scene/routine.h"
#include "engine/scene/time.h"

namespace tarvo::engine {

namespace detail {
void PostToWorkers(Action<> work);
}

template <class Result>
class Background {
public:
    template <class Work>
    explicit Background(Work work) {
        std::packaged_task<Result()> task(std::move(work));
        result_ = task.get_future();
        detail::PostToWorkers(std::move(task));
    }

    // Ends in a later frame; on a fixed clock always in the next, however long the work takes.
    Routine Finish() const {
        return Until([this] {
            return Time::IsFixed() ||
                   result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
    }

    // Once. What the work threw is thrown here.
    Result Take() { return result_.get(); }

private:
    std::future<Result> result_;
};

}  // namespace tarvo::engine

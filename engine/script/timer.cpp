/*
 * Keeps the scripts' timers in one list and calls those that are due whenever CallDue runs. After
 * and Every add to the list; Cancel and a one-shot that fires only empty the callback, and the
 * next CallDue drops the entry. So no callback can shift the entries that CallDue is reaching by
 * index.
 */
#include "engine/script/timer.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/reflect/class.h"
#include "engine/scene/time.h"

namespace tarvo::engine {
namespace {

struct Pending {
    Timer::Id id;
    double due;
    std::optional<double> interval;
    Action<> callback;
};

// By ascending id.
std::vector<Pending> timers;
Timer::Id lastId = 0;

Timer::Id Add(double seconds, bool repeats, Action<> callback) {
    // Negated so that NaN is refused too.
    if (!(seconds >= 0)) throw Error("the time must be 0 or more");
    if (!callback) throw Error("a timer needs a function");
    timers.push_back({++lastId, Time::Now() + seconds,
                      repeats ? std::optional(seconds) : std::nullopt, std::move(callback)});
    return lastId;
}

}  // namespace

void Timer::Describe(Class<Timer>& c) {
    c.Summary("Timers on the game clock, which timeScale slows.")
        .Static("After", &After,
                "calls a function once after a number of seconds; gives the timer's id")
        .Static(
            "Every", &Every,
            "calls a function every so many seconds, at most once a frame; gives the timer's id")
        .Static("Cancel", &Cancel, "stops the timer of an id; a timer may cancel itself");
}

Timer::Id Timer::After(double seconds, Action<> f) { return Add(seconds, false, std::move(f)); }

Timer::Id Timer::Every(double seconds, Action<> f) { return Add(seconds, true, std::move(f)); }

void Timer::Cancel(Id id) {
    const auto timer = std::ranges::lower_bound(timers, id, {}, &Pending::id);
    if (timer != timers.end() && timer->id == id) timer->callback = nullptr;
}

void Timer::CallDue() {
    constexpr double kTolerance = 1e-6;
    static std::vector<std::pair<double, std::size_t>> due;
    std::erase_if(timers, [](const Pending& timer) { return !timer.callback; });

    due.clear();
    for (std::size_t i = 0; i < timers.size(); ++i) {
        if (timers[i].due <= Time::Now() + kTolerance) due.emplace_back(timers[i].due, i);
    }
    std::ranges::sort(due);
    for (const auto& [time, index] : due) {
        Pending& timer = timers[index];
        // A copy, since the callback may cancel its own timer, or add one and move the list.
        const Action<> callback =
            timer.interval ? timer.callback : std::exchange(timer.callback, {});
        // Counted from the due time, so that lateness does not add up: with an interval of 0.5,
        // due at 1.0 and called at 1.1, the next is 1.5. Called at 3.0, it becomes 3.0, and the
        // missed calls are dropped.
        timer.due = std::max(time + timer.interval.value_or(0), Time::Now());
        callback();
    }
}

}  // namespace tarvo::engine

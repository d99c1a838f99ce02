/*
 * Answers ad requests through a queue that one thread empties. Load and Show only post jobs; the
 * jobs change the set of loaded units and call the listener, so both are used on that thread
 * alone.
 */
#include "desktop/desktop_ads.h"

#include <future>
#include "engine/base/threads.h"

namespace tarvo {

// Serve stops only at an empty job, so without this push the join in thread_'s destructor would
// never end. As the last member, thread_ is joined before the queue and the set are destroyed.
DesktopAds::~DesktopAds() { jobs_.Push(nullptr); }

void DesktopAds::Initialize(Action<> initialized) {
    Log::Message("[stand-in] the ad SDK starts; no ad will appear");
    Post([initialized] { initialized(); });
}

void DesktopAds::ShowMediationDebugger() {
    Log::Message("[stand-in] there is no mediation debugger on a desktop");
}

void DesktopAds::Load(AdFormat, const std::string& unitId) {
    Post([this, unitId] {
        loaded_.insert(unitId);
        Raise(AdEvent::Loaded, unitId);
    });
}

void DesktopAds::Show(AdFormat format, const std::string& unitId) {
    Post([this, format, unitId] {
        // Showing uses up the load, so a second Show without another Load fails.
        if (loaded_.erase(unitId) == 0) {
            return Raise(AdEvent::DisplayFailed, unitId, {"the ad is not loaded", -1});
        }
        Log::Message("[stand-in] the ad " + unitId + " is watched to its end");
        Raise(AdEvent::Displayed, unitId);
        Raise(AdEvent::RevenuePaid, unitId);
        if (format != AdFormat::Interstitial) Raise(AdEvent::Reward, unitId);
        Raise(AdEvent::Hidden, unitId);
    });
}

void DesktopAds::Raise(AdEvent::Kind kind, const std::string& unitId, AdError error) {
    listener_({kind, unitId, {.network = "stand-in"}, std::move(error)});
}

// On a fixed clock the job is waited for, so that its answer always comes in the same frame.
void DesktopAds::Post(Action<> job) {
    if (!thread_.joinable()) thread_ = engine::StartThread([this] { Serve(); });
    std::packaged_task<void()> task([job] { Guarded(job); });
    // The future must be taken before the task is moved into the queue.
    const std::future<void> done = task.get_future();
    jobs_.Push(std::move(task));
    if (Time::IsFixed()) done.wait();
}

void DesktopAds::Serve() {
    while (const Action<> job = jobs_.Await()) job();
}

}  // namespace tarvo

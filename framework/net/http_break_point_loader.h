// Downloads one address into one file, resuming where an interrupted download ended, also after the
// app has been restarted. Set `url`, `to` and the callbacks, probe the size with Init, and call
// BeginLoad unless CheckFinish says that the file is there.
//
// Attempts run on a thread of their own. The callbacks come from the per-frame update, and may set
// the component to its next file.
#pragma once

#include <atomic>
#include <future>
#include <thread>

#include "engine/scene/outside_wait.h"
#include "framework/core/prelude.h"
#include "framework/net/resumable_download.h"

namespace tarvo {

class HTTPBreakPointLoader final : public Component {
public:
    enum class DownLoadStatus { None, DownLoading, Retry, Finish, Error };

    static void Describe(Class<HTTPBreakPointLoader>& c);

    // Blocks until the server answers, for five seconds at most.
    void Init();
    bool CheckFinish();
    void BeginLoad();

    void OnUpdate() override;
    // The running attempt fails, and is retried when the component runs again.
    void OnDisable() override { dowloadThread_.request_stop(); }
    void OnDestroy() override { Abandon(); }

    std::string url;
    std::string to;
    // -1 until it has been probed, and when the server does not say, until the download has found
    // it out.
    std::int64_t totalSize = -1;
    std::atomic<std::int64_t> curSize = 0;

    Action<float> progress;
    Action<> suc;
    Action<> err;
    // With the retry's number and the limit.
    Action<int, int> retryEvent;

private:
    // Bounded by the size that the manifest lists for the file, if it does.
    ResumableDownload Download() const;
    void Abandon();
    void Finish();
    void Follow();
    void RetryOrGiveUp();

    std::atomic<DownLoadStatus> status_ = DownLoadStatus::None;
    int retryCount_ = 0;
    // On the game clock. Not a routine, which deactivating the object would lose.
    std::optional<double> retryTime_;
    OutsideWait wait_;
    std::future<void> attemptEnded_;
    std::jthread dowloadThread_;
};

}  // namespace tarvo

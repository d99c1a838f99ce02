#include "framework/net/http_break_point_loader.h"

#include <fmt/core.h>

#include "engine/base/files.h"
#include "engine/input/input.h"
#include "engine/reflect/class.h"
#include "framework/assets/app_config.h"

namespace tarvo {

void HTTPBreakPointLoader::Describe(Class<HTTPBreakPointLoader>& c) {
    using Self = HTTPBreakPointLoader;
    c.Base<Component>()
        .Field("url", &Self::url)
        .Field("to", &Self::to)
        .Field("totalSize", &Self::totalSize, kNotAuthored)
        .Property(
            "curSize", [](Self& self) { return self.curSize.load(); },
            [](Self& self, std::int64_t size) { self.curSize = size; },
            kNotAuthored | kOutlivesObject)
        .Callback("progress", &Self::progress)
        .Callback("suc", &Self::suc)
        .Callback("err", &Self::err)
        .Callback("retryEvent", &Self::retryEvent)
        .Method("Init", &Self::Init)
        .Method("CheckFinish", &Self::CheckFinish)
        .Method("BeginLoad", &Self::BeginLoad);
}

void HTTPBreakPointLoader::Init() {
    Abandon();
    retryCount_ = 0;
    // What a failed probe leaves unknown, the download finds out.
    totalSize = -1;
    try {
        const ResumableDownload download = Download();
        totalSize = download.ProbeSize();
        curSize = download.SizeOnDisk();
    } catch (const std::exception& failure) {
        Log::Error(failure.what());
    }
}

bool HTTPBreakPointLoader::CheckFinish() {
    const ResumableDownload download = Download();
    if (download.HasFinished(totalSize)) return true;
    // A running attempt moves the file itself.
    if (status_ == DownLoadStatus::DownLoading || totalSize != curSize) return false;
    return download.MoveIfComplete(totalSize);
}

void HTTPBreakPointLoader::BeginLoad() {
    Abandon();
    status_ = DownLoadStatus::DownLoading;
    std::packaged_task<void(std::stop_token)> attempt(
        [this, download = Download(), total = totalSize](std::stop_token stop) {
            try {
                download.Run(total, curSize, stop);
                status_ = DownLoadStatus::Finish;
            } catch (const std::exception& failure) {
                if (!stop.stop_requested()) Log::Error(fmt::format("下载出错：{}", failure.what()));
                status_ = DownLoadStatus::Error;
            }
        });
    wait_ = {};
    attemptEnded_ = attempt.get_future();
    dowloadThread_ = std::jthread(std::move(attempt));
}

ResumableDownload HTTPBreakPointLoader::Download() const {
    const std::optional<std::int64_t> listed = AppConfig::ListedSize(FileNameOf(to));
    return ResumableDownload(url, to, listed.value_or(-1));
}

void HTTPBreakPointLoader::Abandon() {
    dowloadThread_ = {};
    retryTime_.reset();
    status_ = DownLoadStatus::None;
}

void HTTPBreakPointLoader::OnUpdate() {
    // The testers' way to break a transfer.
    if (Input::KeyDown(Key::F12)) dowloadThread_.request_stop();
    if (retryTime_ && Time::Now() >= *retryTime_) BeginLoad();
    switch (status_) {
        case DownLoadStatus::DownLoading: return Follow();
        case DownLoadStatus::Error: return RetryOrGiveUp();
        case DownLoadStatus::Finish: return Finish();
        default: return;
    }
}

void HTTPBreakPointLoader::Finish() {
    Abandon();
    if (totalSize < 0) totalSize = curSize;
    suc();
}

void HTTPBreakPointLoader::Follow() {
    if (Time::IsFixed()) attemptEnded_.wait_for(wait_.Allowance());
    progress(totalSize > 0 ? static_cast<float>(curSize) / static_cast<float>(totalSize) : 0);
}

void HTTPBreakPointLoader::RetryOrGiveUp() {
    constexpr int kMostRetries = 5;
    constexpr double kRetryDelay = 1;
    Abandon();
    if (retryCount_ >= kMostRetries) return err();
    status_ = DownLoadStatus::DownLoading;
    retryTime_ = Time::Now() + kRetryDelay;
    retryEvent(++retryCount_, kMostRetries);
}

}  // namespace tarvo

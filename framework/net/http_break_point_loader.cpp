#include "framework/net/http_break_point_loader.h"

#include <fmt/core.h>

#include "engine/base/files.h"
#include "engine/base/threads.h"
#include "engine/input/input.h"
#include "engine/reflect/class.h"
#include "framework/assets/app_config.h"

namespace tarvo {

void HTTPBreakPointLoader::Describe(Class<HTTPBreakPointLoader>& c) {
    using Self = HTTPBreakPointLoader;
    c.Base<Component>()
        .Summary(
            "Downloads one address into one file on a thread of its own, resuming where the part "
            "received before ends, also after a restart; a failed attempt is retried 5 times, a "
            "second apart.")
        .Field("url", &Self::url, "the address to download")
        .Field("to", &Self::to,
               "the file to download into; what has come so far lies beside it, with \".tmp\" "
               "added to the name")
        .Field("totalSize", &Self::totalSize, kNotAuthored,
               "the file's size in bytes as Init learned it; -1 until then, or while the server "
               "does not say")
        .Property(
            "curSize", [](Self& self) { return self.curSize.load(); },
            [](Self& self, std::int64_t size) { self.curSize = size; },
            kNotAuthored | kOutlivesObject, "the bytes that have come so far")
        .Callback("progress", &Self::progress,
                  "runs each frame of a download with curSize / totalSize (0..1), or 0 while the "
                  "size is unknown")
        .Callback("suc", &Self::suc, "runs once the file is whole under its final name")
        .Callback("err", &Self::err, "runs when the fifth retry has failed too")
        .Callback("retryEvent", &Self::retryEvent,
                  "runs at each retry with (its number from 1, the limit 5); the retry starts a "
                  "second later")
        .Method("Init", &Self::Init,
                "stops any attempt, asks the server the size (blocking, for 5 seconds at most) and "
                "takes curSize from what has come; a failure is logged")
        .Method("CheckFinish", &Self::CheckFinish,
                "whether the file is there: true if it has the known size, or if what has come is "
                "whole, which then takes the final name; a file of another size is deleted")
        .Method("BeginLoad", &Self::BeginLoad,
                "starts an attempt on a thread of its own in place of a running one; F12 or "
                "disabling the component breaks it, as a failure");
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
    dowloadThread_ = engine::StartThread(std::move(attempt));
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

// One attempt to complete a download whose beginning may already lie in "<to>.tmp".
#pragma once

#include <atomic>

#include "engine/http/transfer.h"
#include "framework/core/prelude.h"

namespace tarvo {

class ResumableDownload {
public:
    // A download that stays slower than this fails, and is retried and resumed as any failure is.
    struct SpeedFloor {
        std::int64_t bytesPerSecond;
        std::chrono::seconds time;
    };
    // The build's DOWNLOAD_LOW_SPEED and DOWNLOAD_LOW_SPEED_TIME. Tests lower it; scripts cannot
    // reach it. Set it before an attempt starts: attempts read it on their own threads.
    static SpeedFloor speedFloor;

    // A download that would grow beyond `largest` bytes stops, unless that is -1.
    ResumableDownload(std::string url, std::string to, std::int64_t largest = -1);

    // Asks the server; -1 if it does not say. An Error if it does not answer with success.
    std::int64_t ProbeSize() const;
    // Of the temporary file; 0 if there is none.
    std::int64_t SizeOnDisk() const;
    // Gives the temporary file its final name, if it is whole.
    bool MoveIfComplete(std::int64_t totalSize) const;
    // Whether the file of the final name is there and can be the one to download. One of another
    // size than is known, or longer than allowed, cannot, and is deleted.
    bool HasFinished(std::int64_t totalSize) const;

    // Blocks until the file has its final name, or throws. `curSize` follows the temporary file.
    // With a `totalSize` of -1 the response says how long the file is, or, if it does not, the
    // file is whole when the response has come to its end.
    void Run(std::int64_t totalSize, std::atomic<std::int64_t>& curSize,
             const std::stop_token& stop) const;

private:
    HttpOptions Request(std::int64_t start) const;
    void CheckSize(std::int64_t size) const;
    // The whole file's size as the response gives it; -1 if it does not. Nothing if the server
    // answered with some other range, which is of no use.
    std::optional<std::int64_t> Fetch(std::int64_t start, std::int64_t totalSize,
                                      std::atomic<std::int64_t>& curSize,
                                      const std::stop_token& stop) const;

    std::string url_;
    std::string to_;
    std::string tmpPath_;
    std::int64_t largest_;
};

}  // namespace tarvo

// One attempt to complete a download whose beginning may already lie in "<to>.tmp".
#pragma once

#include <atomic>

#include "engine/http/transfer.h"
#include "framework/core/prelude.h"

namespace tarvo {

class ResumableDownload {
public:
    ResumableDownload(std::string url, std::string to);

    // Asks the server; -1 if it does not say. An Error if it does not answer with success.
    std::int64_t ProbeSize() const;
    // Of the temporary file; 0 if there is none.
    std::int64_t SizeOnDisk() const;
    // Gives the temporary file its final name, if it is whole.
    bool MoveIfComplete(std::int64_t totalSize) const;

    // Blocks until the file has its final name, or throws. `curSize` follows the temporary file.
    void Run(std::int64_t totalSize, std::atomic<std::int64_t>& curSize,
             const std::stop_token& stop) const;

private:
    HttpOptions Request(std::int64_t start) const;
    // False if the server answered with some other range, which is of no use.
    bool Fetch(std::int64_t start, std::int64_t totalSize, std::atomic<std::int64_t>& curSize,
               const std::stop_token& stop) const;

    std::string url_;
    std::string to_;
    std::string tmpPath_;
};

}  // namespace tarvo

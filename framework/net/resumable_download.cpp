/*
 * Fetches a file over HTTP into a temporary file beside the target and renames it once its size is
 * right, so that a broken attempt leaves bytes that the next one can continue from. Run measures
 * the temporary file, lets Fetch ask for the rest, asks again from byte 0 if the answer was of no
 * use, and leaves the verdict to MoveIfComplete. Within Fetch the response head opens the file and
 * the body is appended chunk by chunk, while the caller's atomic counter follows. Failures leave
 * as exceptions, and the temporary file stays.
 */
#include "framework/net/resumable_download.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "build_limits.h"
#include "engine/base/c_handle.h"
#include "engine/base/files.h"

namespace tarvo {
namespace {

constexpr std::chrono::milliseconds ReadWriteTimeout(2000);
constexpr std::chrono::milliseconds Timeout(5000);

// Unbuffered: what has been appended is in the file, whenever the app dies. A link at its name is
// never written through: one that is kept fails to open, and a new file replaces whatever is there.
class GrowingFile {
public:
    // To continue, the file must exist already, since O_CREAT is absent. To begin anew, the old
    // name is unlinked first, and O_EXCL fails the open if something takes the name in between.
    GrowingFile(const std::string& path, bool keepContent) : path_(path) {
        CreateFolderOf(path);
        if (!keepContent) Check(unlink(path.c_str()) == 0 || errno == ENOENT);
        const int flags =
            O_WRONLY | O_NOFOLLOW | O_CLOEXEC | (keepContent ? O_APPEND : O_CREAT | O_EXCL);
        const int descriptor = open(path.c_str(), flags, 0644);
        Check(descriptor >= 0);
        file_.reset(fdopen(descriptor, "ab"));
        // fdopen owns the descriptor only if it succeeds.
        if (!file_) close(descriptor);
        Check(file_ && std::setvbuf(file_.get(), nullptr, _IONBF, 0) == 0);
    }

    void Append(ByteView bytes) {
        // The chunk is a single item to fwrite, so a partial write counts as a failure too.
        Check(std::fwrite(bytes.data(), bytes.size(), 1, file_.get()) == 1);
    }

private:
    // Reads errno, so it must directly follow the call that it judges.
    void Check(bool succeeded) const {
        if (succeeded) return;
        throw Error(
            fmt::format("cannot write {}: {}", path_, std::generic_category().message(errno)));
    }

    std::string path_;
    CHandle<std::FILE, std::fclose> file_;
};

}  // namespace

ResumableDownload::SpeedFloor ResumableDownload::speedFloor = {
    settings::kDownloadLowSpeed, std::chrono::seconds(settings::kDownloadLowSpeedTime)};

ResumableDownload::ResumableDownload(std::string url, std::string to, std::int64_t largest)
    : url_(std::move(url)), to_(std::move(to)), tmpPath_(to_ + ".tmp"), largest_(largest) {}

HttpOptions ResumableDownload::Request(std::int64_t start) const {
    return {.url = url_,
            .rangeStart = start,
            .responseTimeout = Timeout,
            .readTimeout = ReadWriteTimeout,
            .lowSpeed = speedFloor.bytesPerSecond,
            .lowSpeedTime = speedFloor.time};
}

void ResumableDownload::CheckSize(std::int64_t size) const {
    // An unknown size of -1 passes, being below any limit.
    if (largest_ < 0 || size <= largest_) return;
    throw Error(
        fmt::format("{} is longer than the {} bytes that its manifest gives", url_, largest_));
}

std::int64_t ResumableDownload::ProbeSize() const {
    std::int64_t size = -1;
    HttpTransfer(Request(0), {.head = [&](const HttpHead& head) {
                     size = head.contentLength;
                     return false;
                 }});
    return size;
}

// Of the file itself: anything else at its name, a link say, holds nothing of the download.
std::int64_t ResumableDownload::SizeOnDisk() const {
    std::error_code missing;
    const auto status = std::filesystem::symlink_status(tmpPath_, missing);
    return std::filesystem::is_regular_file(status)
               ? static_cast<std::int64_t>(std::filesystem::file_size(tmpPath_))
               : 0;
}

// A totalSize of -1 never matches, as SizeOnDisk is not negative.
bool ResumableDownload::MoveIfComplete(std::int64_t totalSize) const {
    if (SizeOnDisk() != totalSize) return false;
    // SizeOnDisk is 0 for a missing file too, so an empty one is made for the rename to move.
    if (totalSize == 0) GrowingFile(tmpPath_, false);
    std::filesystem::rename(tmpPath_, to_);
    return true;
}

bool ResumableDownload::HasFinished(std::int64_t totalSize) const {
    if (!FileExists(to_)) return false;
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(to_));
    // With totalSize -1 and a limit of 100, a file of 80 bytes is accepted and one of 120 is
    // removed.
    if ((totalSize < 0 || size == totalSize) && (largest_ < 0 || size <= largest_)) return true;
    std::filesystem::remove(to_);
    return false;
}

void ResumableDownload::Run(std::int64_t totalSize, std::atomic<std::int64_t>& curSize,
                            const std::stop_token& stop) const {
    if (to_.empty()) throw Error("there is no target file");
    curSize = SizeOnDisk();
    if (totalSize >= 0 && MoveIfComplete(totalSize)) return;
    // Too many bytes cannot be the beginning of the file: 120 on disk for a totalSize of 100 makes
    // the request start at 0.
    const bool isTooLong =
        (totalSize >= 0 && curSize > totalSize) || (largest_ >= 0 && curSize > largest_);
    std::optional<std::int64_t> told =
        Fetch(isTooLong ? 0 : curSize.load(), totalSize, curSize, stop);
    // Nothing was written in this case, as Fetch opens the file only for a range it accepts.
    if (!told) told = Fetch(0, totalSize, curSize, stop);
    // A response that has come to its end without saying how long it is was all there is.
    const std::int64_t size = told && *told >= 0 ? *told : told ? SizeOnDisk() : totalSize;
    if (!MoveIfComplete(size)) {
        throw Error(fmt::format("{} ended after {} of {} bytes", url_, curSize.load(), size));
    }
}

std::optional<std::int64_t> ResumableDownload::Fetch(std::int64_t start, std::int64_t totalSize,
                                                     std::atomic<std::int64_t>& curSize,
                                                     const std::stop_token& stop) const {
    std::optional<GrowingFile> file;
    std::int64_t size = 0;
    std::int64_t whole = -1;
    const auto begin = [&](const HttpHead& head) {
        // A server that ignores the range answers from 0, which is usable: the file is then begun
        // anew.
        if (head.rangeStart != start && head.rangeStart != 0) return false;
        // contentLength counts this response alone: resuming at 300 with 700 to come makes a whole
        // of 1000.
        if (head.contentLength >= 0) whole = head.rangeStart + head.contentLength;
        // Checked before the file is opened, so that a refused response leaves the kept bytes
        // alone.
        CheckSize(whole);
        file.emplace(tmpPath_, head.rangeStart > 0);
        curSize = size = head.rangeStart;
        return true;
    };
    const auto append = [&](ByteView bytes) {
        // Written first: a file that is too long is known to be wrong, and is begun anew.
        file->Append(bytes);
        curSize = size += std::ssize(bytes);
        // The response's own length goes before the caller's totalSize.
        const std::int64_t expected = whole >= 0 ? whole : totalSize;
        if (expected >= 0 && size > expected) {
            throw Error(fmt::format("{} is longer than {} bytes", url_, expected));
        }
        CheckSize(size);
    };
    HttpTransfer(Request(start), {begin, append}, stop);
    return file ? std::optional(whole) : std::nullopt;
}

}  // namespace tarvo

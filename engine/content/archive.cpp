/*
 * Serves named files from a zip archive, through libzip, or from a map in memory. Either kind
 * fills its list of names in the constructor and leaves it alone afterwards, so lookups by name
 * need no lock, while reading from a zip does. ReadFolder and WriteZip go the other way: a folder
 * becomes a map of files, and such a map becomes the bytes of an archive, which OpenZip can take.
 */
#include "engine/content/archive.h"

#include <fmt/core.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <limits>
#include <mutex>

#include "build_limits.h"
#include "engine/base/c_handle.h"
#include "engine/base/error.h"
#include "engine/base/files.h"

namespace tarvo::engine {
namespace {

using Zip = CHandle<zip_t, zip_discard>;
using ZipSource = CHandle<zip_source_t, zip_source_free>;

std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied, because the text belongs to `error` and goes with it.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Reads until the end instead of trusting a stated size; the checksum is tested there. Gives false
// for a stream that does not end before `largest` bytes.
template <class Stream>
bool ReadAll(Stream* stream, zip_int64_t (*read)(Stream*, void*, zip_uint64_t), Bytes& out,
             std::uint64_t largest = std::numeric_limits<std::uint64_t>::max()) {
    std::array<std::uint8_t, 1 << 16> piece;
    zip_int64_t count = 0;
    while ((count = read(stream, piece.data(), piece.size())) > 0) {
        // Tested before the bytes are added, so `out` never holds more than `largest`.
        if (out.size() + count > largest) return false;
        out.insert(out.end(), piece.begin(), piece.begin() + count);
    }
    // Zero is the end of the stream; a negative count is a failure, a wrong checksum among them.
    return count == 0;
}

// libzip converts the files' dates with mktime, which rereads the process's time zone.
std::mutex timeZoneMutex;

// One libzip handle must not be used by two threads at once, so Read holds `mutex_` from the
// lookup to the last byte.
class ZipArchive final : public Archive {
public:
    explicit ZipArchive(const std::string& path) {
        origin_ = path;
        int code = 0;
        const std::lock_guard lock(timeZoneMutex);
        zip_.reset(zip_open(path.c_str(), ZIP_RDONLY, &code));
        if (!zip_) throw Error(fmt::format("cannot open {}: {}", path, ZipErrorText(code)));
        ListNames();
    }

    ZipArchive(Bytes content, std::string origin) : content_(std::move(content)) {
        origin_ = std::move(origin);
        // The zero leaves the bytes with `content_`: the source reads them in place and does not
        // free them.
        ZipSource source(zip_source_buffer_create(content_.data(), content_.size(), 0, nullptr));
        const std::lock_guard lock(timeZoneMutex);
        // The library would take no bytes at all for an empty archive.
        if (!content_.empty()) zip_.reset(zip_open_from_source(source.get(), ZIP_RDONLY, nullptr));
        if (!zip_) throw Error(fmt::format("cannot open {}: it is not a zip archive", origin_));
        // An opened archive owns its source, so the guard must let go or it would be freed twice.
        // After a failed opening the guard still frees it.
        static_cast<void>(source.release());
        ListNames();
    }

    // A file that says it is larger than a bundle's file may be is not read: a few bytes of a
    // compressed archive can stand for gigabytes.
    Bytes Read(const std::string& name) const override {
        constexpr auto kLargest = static_cast<std::uint64_t>(settings::kMaxEntrySize);
        const std::lock_guard lock(mutex_);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(zip_.get(), name.c_str(), 0, &stat) != 0)
            throw Error(zip_strerror(zip_.get()));
        if ((stat.valid & ZIP_STAT_SIZE) && stat.size > kLargest) {
            throw Error(
                fmt::format("{} is {} bytes, more than the {} that a file of a bundle may be",
                            PathOf(name), stat.size, kLargest));
        }
        // Declared after the lock, so the file is closed while the mutex is still held.
        const CHandle<zip_file_t, zip_fclose> file(zip_fopen(zip_.get(), name.c_str(), 0));
        if (!file) throw Error(zip_strerror(zip_.get()));
        Bytes content;
        // The stated size only reserves room, and is within the limit by now. ReadAll applies the
        // limit again to what really comes out.
        if (stat.valid & ZIP_STAT_SIZE) content.reserve(stat.size);
        if (!ReadAll(file.get(), zip_fread, content, kLargest)) {
            throw Error(fmt::format("{}: {}", PathOf(name), zip_file_strerror(file.get())));
        }
        return content;
    }

private:
    void ListNames() {
        for (zip_int64_t i = 0; i < zip_get_num_entries(zip_.get(), 0); ++i) {
            if (const char* name = zip_get_name(zip_.get(), i, 0)) names_.emplace_back(name);
        }
        // Has searches by halves, which needs this order.
        std::ranges::sort(names_);
    }

    // Empty for an archive that is a file.
    Bytes content_;
    // Declared after `content_`, so it is destroyed first: the handle may read those bytes as long
    // as it lives.
    Zip zip_;
    mutable std::mutex mutex_;
};

// Nothing changes after the constructor, so reads need no lock.
class MemoryArchive final : public Archive {
public:
    MemoryArchive(Files files, std::string origin) : files_(std::move(files)) {
        origin_ = std::move(origin);
        // A map goes through its keys in order, so the names arrive sorted.
        for (const auto& file : files_) names_.push_back(file.first);
    }

    Bytes Read(const std::string& name) const override {
        if (!Has(name)) throw Error("No such file");
        return files_.at(name);
    }

private:
    Files files_;
};

// A zip archive stores local time, so this date is the same bytes in every zone.
std::time_t FixedFileDate() {
    // The year counts from 1900, and the month left out is January. With -1, mktime finds out for
    // itself whether summer time holds.
    std::tm noon{.tm_hour = 12, .tm_mday = 1, .tm_year = 100, .tm_isdst = -1};
    return std::mktime(&noon);
}

}  // namespace

std::shared_ptr<const Archive> Archive::OpenZip(const std::string& path) {
    return std::make_shared<ZipArchive>(path);
}

std::shared_ptr<const Archive> Archive::OpenZip(Bytes content, std::string origin) {
    return std::make_shared<ZipArchive>(std::move(content), std::move(origin));
}

std::shared_ptr<const Archive> Archive::InMemory(Files files, std::string origin) {
    return std::make_shared<MemoryArchive>(std::move(files), std::move(origin));
}

bool Archive::Has(const std::string& name) const {
    return std::ranges::binary_search(names_, name);
}

std::string Archive::PathOf(const std::string& name) const { return JoinPath(origin_, name); }

std::optional<std::string> Archive::MainFileOf(const std::string& name) const {
    // Tries what stands before each dot, from the left, so the shortest name that exists wins:
    // "panel.png.meta" tries "panel", then "panel.png". The whole name is never tried, so no file
    // is its own sidecar.
    for (auto dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1)) {
        if (Has(name.substr(0, dot))) return name.substr(0, dot);
    }
    return std::nullopt;
}

std::string AssetNameOf(const std::string& file) {
    // Looks in the last part of the path alone, so a dot in a folder's name cuts nothing off. Only
    // the last extension goes: "panel.png.meta" gives "panel.png".
    const bool hasExtension = FileNameOf(file).find('.') != std::string_view::npos;
    return hasExtension ? file.substr(0, file.rfind('.')) : file;
}

Archive::Files ReadFolder(const std::string& path) {
    namespace fs = std::filesystem;
    Archive::Files files;
    // A folder that is not there counts as empty; the iterator would throw.
    if (!FolderExists(path)) return files;
    fs::recursive_directory_iterator entry(path, fs::directory_options::follow_directory_symlink);
    for (; entry != end(entry); ++entry) {
        if (entry->path().filename().string().starts_with('.')) {
            // Keeps the walk out of a folder whose name begins with a dot, so nothing below it is
            // taken either.
            entry.disable_recursion_pending();
        } else if (entry->is_regular_file()) {
            // Keys are relative to the folder and have "/" on every platform, as the names in an
            // archive do.
            files[entry->path().lexically_relative(path).generic_string()] =
                ReadFile(entry->path());
        }
    }
    return files;
}

Bytes WriteZip(const Archive::Files& files) {
    const auto check = [](bool succeeded) {
        if (!succeeded) throw Error("cannot write a zip archive");
    };
    const ZipSource buffer(zip_source_buffer_create(nullptr, 0, 0, nullptr));
    check(buffer != nullptr);
    Zip zip(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, nullptr));
    check(zip != nullptr);
    // The archive took over the first reference and drops it when it closes. This second one keeps
    // the buffer alive to be read back below.
    zip_source_keep(buffer.get());

    // The map's order fixes the order of the entries, which the same bytes depend on.
    for (const auto& [name, content] : files) {
        // The content is not copied: it is read when the archive closes, so `files` must stay as
        // it is until then.
        ZipSource source(zip_source_buffer(zip.get(), content.data(), content.size(), 0));
        const zip_int64_t index =
            zip_file_add(zip.get(), name.c_str(), source.get(), ZIP_FL_ENC_UTF_8);
        check(index >= 0);
        // Once added, the source belongs to the archive; had the adding failed, the guard would
        // free it.
        static_cast<void>(source.release());
        // Without a set date the entry would get the current time, and the bytes would differ from
        // run to run.
        check(zip_file_set_mtime(zip.get(), index, FixedFileDate(), 0) == 0);
    }
    check(zip_close(zip.get()) == 0);
    // A successful close has freed the handle. A failed one has not, so the check throws while
    // `zip` still owns it and discards it.
    static_cast<void>(zip.release());

    Bytes bytes;
    check(zip_source_open(buffer.get()) == 0 && ReadAll(buffer.get(), zip_source_read, bytes));
    zip_source_close(buffer.get());
    return bytes;
}

}  // namespace tarvo::engine

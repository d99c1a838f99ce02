/*
 * Loads, stores and names files, turning failures of the C library and std::filesystem into Error,
 * except in the two existence tests, which answer false. Reading text goes from ReadFile to
 * DecodeText, which chooses a decoder by the byte-order mark. Writing goes through a draft, a
 * rename and SyncFolder. FileError takes its reason from errno, so it must run before another call
 * can change errno.
 */
#include "engine/base/files.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/base/c_handle.h"
#include "engine/base/error.h"
#include "engine/base/utf.h"

namespace tarvo::engine {
namespace {

using File = CHandle<std::FILE, std::fclose>;

Error FileError(std::string_view verb, const std::string& path) {
    return Error(
        fmt::format("cannot {} {}: {}", verb, path, std::generic_category().message(errno)));
}

std::string DecodeUtf16(ByteView bytes, bool bigEndian) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // The high byte comes second in little-endian: 41 00 gives 0x0041 from bytes[1] << 8 |
        // bytes[0]. The loop's bound drops an odd byte at the end.
        units += static_cast<char16_t>(bytes[i + !bigEndian] << 8 | bytes[i + bigEndian]);
    }
    return ToUtf8(units);
}

}  // namespace

bool FileExists(const std::string& path) {
    std::error_code unreadable;
    return std::filesystem::is_regular_file(path, unreadable);
}

bool FolderExists(const std::string& path) {
    std::error_code unreadable;
    return std::filesystem::is_directory(path, unreadable);
}

Bytes ReadFile(const std::string& path) {
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file) throw FileError("read", path);
    std::error_code notAFile;
    const std::uintmax_t size = std::filesystem::file_size(path, notAFile);
    // Opening a folder for reading can succeed, so it is the size query that turns one down.
    if (notAFile) throw Error(fmt::format("cannot read {}: it is not a file", path));
    Bytes content(size);
    // Shrinks the buffer to what was really read, in case the file became shorter after its size
    // was taken.
    if (size > 0) content.resize(std::fread(content.data(), 1, size, file.get()));
    if (std::ferror(file.get())) throw FileError("read", path);
    return content;
}

Bytes ReadFileStart(const std::string& path, std::size_t limit) {
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file) throw FileError("read", path);
    Bytes content(limit);
    content.resize(std::fread(content.data(), 1, limit, file.get()));
    if (std::ferror(file.get())) throw FileError("read", path);
    return content;
}

std::string DecodeText(ByteView bytes) {
    const std::string_view text = AsText(bytes);
    if (text.starts_with("\xEF\xBB\xBF")) return std::string(text.substr(3));
    if (text.starts_with("\xFF\xFE")) return DecodeUtf16(bytes.subspan(2), false);
    if (text.starts_with("\xFE\xFF")) return DecodeUtf16(bytes.subspan(2), true);
    return std::string(text);
}

std::string ReadTextFile(const std::string& path) { return DecodeText(ReadFile(path)); }

void SetAside(const std::string& path) {
    const std::string target = path + ".damaged";
    std::error_code failure;
    // A target that does not exist is no failure here. It has to go first because a rename cannot
    // replace a folder that has content.
    std::filesystem::remove_all(target, failure);
    if (!failure) std::filesystem::rename(path, target, failure);
    if (failure) {
        throw Error(fmt::format("cannot set {} aside: {}", path, failure.message()));
    }
}

void WriteFile(const std::string& path, ByteView content) {
    const std::string draft = path + ".part";
    const File file(std::fopen(draft.c_str(), "wb"));
    if (!file) throw FileError("write", path);
    // The order carries the guarantee: C buffer to system, system to disk, and only then the
    // rename. The content is written as one item, so a result of 1 means all of it; empty content
    // would give 0 and is let through separately.
    const bool written =
        (content.empty() || std::fwrite(content.data(), content.size(), 1, file.get()) == 1) &&
        std::fflush(file.get()) == 0 && fsync(fileno(file.get())) == 0 &&
        std::rename(draft.c_str(), path.c_str()) == 0;
    if (written) return SyncFolder(std::filesystem::path(path).parent_path().string());
    // Built before the draft is removed, since std::remove may overwrite errno.
    const Error failure = FileError("write", path);
    std::remove(draft.c_str());
    throw failure;
}

void SyncFolder(const std::string& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
    const std::string path = folder.empty() ? "." : folder;
    const int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) throw FileError("open", path);
    const bool synced = fsync(descriptor) == 0;
    // close may change errno, so the reason fsync left is kept across it for FileError.
    const int reason = errno;
    close(descriptor);
    errno = reason;
    if (!synced) throw FileError("write to the disk", path);
}

void CreateFolderOf(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code failure;
    if (!folder.empty()) std::filesystem::create_directories(folder, failure);
    if (failure)
        throw Error(fmt::format("cannot create {}: {}", folder.string(), failure.message()));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    const bool joined = folder.empty() || folder.ends_with('/') || folder.ends_with('\\');
    return fmt::format("{}{}{}", folder, joined ? "" : "/", name);
}

std::string_view FileNameOf(std::string_view path) {
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // path. "a/b.txt" gives "b.txt", and "a/" gives an empty name.
    return path.substr(path.find_last_of("/\\") + 1);
}

bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace tarvo::engine

/*
 * Makes, empties and copies folders with std::filesystem. The two public operations run their work
 * inside Succeeds and return its result, so the helpers they call can throw to give up.
 */
#include "framework/core/quick_acess_utils.h"

#include <fmt/chrono.h>

#include <ctime>
#include <filesystem>

#include "engine/base/files.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Those that cannot be deleted are skipped. A link is removed, never followed.
void DeleteFilesUnder(const fs::path& folder) {
    // The paths are gathered first, so that nothing is deleted from a folder while the iterator is
    // still walking it. Subfolders themselves stay.
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!fs::is_directory(entry.symlink_status())) files.push_back(entry.path());
    }
    for (const fs::path& file : files) {
        std::error_code skipped;
        fs::remove(file, skipped);
    }
}

bool IsWithin(const fs::path& path, const fs::path& folder) {
    // The path need not exist yet, but the folder must. Against /a/b, /a/b/c gives "c" and is
    // within, /a/bc gives "../bc" and is not; the folder itself gives "." and counts as within.
    const fs::path relative =
        fs::weakly_canonical(fs::absolute(path)).lexically_relative(fs::canonical(folder));
    return !relative.empty() && *relative.begin() != "..";
}

// Each folder of the tree is a copy of its own, and says so.
void CopyTree(const fs::path& from, const fs::path& to, bool ignoreMeta) {
    QuickAcessUtils::LogCopy(from.string(), to.string());
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const fs::path target = to / entry.path().filename();
        if (entry.is_directory()) {
            CopyTree(entry.path(), target, true);
        } else if (!ignoreMeta || entry.path().extension() != ".meta") {
            fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
        }
    }
}

}  // namespace

void QuickAcessUtils::LogCopy(const std::string& from, const std::string& to) {
    Log::Message(fmt::format("copy direcotry {} to {} ,time{:%m/%d/%Y %I:%M:%S %p}", from, to,
                             fmt::localtime(std::time(nullptr))));
}

std::string QuickAcessUtils::Normalised(const std::string& path) {
    std::string normal = path;
    // "a/b//" becomes "a/b", while a lone "/" is kept.
    while (normal.size() > 1 && (normal.ends_with('/') || normal.ends_with('\\')))
        normal.pop_back();
    return normal;
}

bool QuickAcessUtils::CheckDirectory(const std::string& path, bool deleteFiles) {
    return Succeeds([&] {
        fs::create_directories(Normalised(path));
        if (deleteFiles) DeleteFilesUnder(Normalised(path));
    });
}

bool QuickAcessUtils::CopyDirectory(const std::string& from, const std::string& to,
                                    bool ignoreMeta) {
    return FolderExists(from) && Succeeds([&] {
               // Checked before anything is written, since a copy inside its own source could go
               // on copying itself.
               if (IsWithin(to, from)) throw Error(fmt::format("cannot copy {} into itself", from));
               CopyTree(Normalised(from), Normalised(to), ignoreMeta);
           });
}

}  // namespace tarvo

#include "framework/core/quick_acess_utils.h"

#include <fmt/chrono.h>

#include <ctime>
#include <filesystem>

#include "engine/base/files.h"
#include "framework/core/folder_switch.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

fs::path MarkOf(const fs::path& folder) { return folder / kUnfinishedMark; }

void MarkUnfinished(const fs::path& folder) { WriteFile(MarkOf(folder), {}); }

// Those that cannot be deleted are skipped. The mark goes last, once the rest has gone, and stays
// if anything did not go: the folder then still holds files of what it held.
void DeleteFilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!fs::is_directory(entry.symlink_status())) files.push_back(entry.path());
    }
    if (files.empty()) return;
    MarkUnfinished(folder);
    bool allGone = true;
    for (const fs::path& file : files) {
        std::error_code skipped;
        if (file != MarkOf(folder) && !fs::remove(file, skipped) && skipped) allGone = false;
    }
    std::error_code undeletable;
    if (allGone) fs::remove(MarkOf(folder), undeletable);
}

bool IsWithin(const fs::path& path, const fs::path& folder) {
    const fs::path relative =
        fs::weakly_canonical(fs::absolute(path)).lexically_relative(fs::canonical(folder));
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

bool QuickAcessUtils::CheckDirectory(const std::string& path, bool deleteFiles) {
    return Succeeds([&] {
        fs::create_directories(path);
        if (deleteFiles) DeleteFilesUnder(path);
    });
}

bool QuickAcessUtils::CopyDirectory(const std::string& from, const std::string& to,
                                    bool ignoreMeta) {
    return CopyDirectory(from, to, ignoreMeta, false);
}

bool QuickAcessUtils::CopyDirectory(const std::string& from, const std::string& to, bool ignoreMeta,
                                    bool keepPrevious) {
    return FolderExists(from) && Succeeds([&] {
               if (IsWithin(to, from)) throw Error(fmt::format("cannot copy {} into itself", from));
               Log::Message(fmt::format("copy direcotry {} to {} ,time{:%m/%d/%Y %I:%M:%S %p}",
                                        from, to, fmt::localtime(std::time(nullptr))));
               FolderSwitch::Overlay(from, to, ignoreMeta, keepPrevious);
           });
}

bool QuickAcessUtils::IsUnfinished(const std::string& folder) { return FileExists(MarkOf(folder)); }

}  // namespace tarvo

#include "framework/core/quick_acess_utils.h"

#include <fmt/chrono.h>

#include <ctime>
#include <filesystem>

#include "engine/base/files.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

bool IsMark(const fs::path& file) { return file.filename() == kUnfinishedMark; }

fs::path MarkOf(const fs::path& folder) { return folder / kUnfinishedMark; }

void MarkUnfinished(const fs::path& folder) { WriteFile(MarkOf(folder), {}); }

// Those that cannot be deleted are skipped. The mark goes last, once the rest has gone.
void DeleteFilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!fs::is_directory(entry.symlink_status())) files.push_back(entry.path());
    }
    if (files.empty()) return;
    MarkUnfinished(folder);
    std::error_code skipped;
    for (const fs::path& file : files) {
        if (file != MarkOf(folder)) fs::remove(file, skipped);
    }
    fs::remove(MarkOf(folder), skipped);
}

bool IsWithin(const fs::path& path, const fs::path& folder) {
    const fs::path relative =
        fs::weakly_canonical(fs::absolute(path)).lexically_relative(fs::canonical(folder));
    return !relative.empty() && *relative.begin() != "..";
}

void CopyTree(const fs::path& from, const fs::path& to, bool ignoreMeta) {
    Log::Message(fmt::format("copy direcotry {} to {} ,time{:%m/%d/%Y %I:%M:%S %p}", from.string(),
                             to.string(), fmt::localtime(std::time(nullptr))));
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const fs::path target = to / entry.path().filename();
        if (entry.is_directory()) {
            CopyTree(entry.path(), target, true);
        } else if (!IsMark(entry.path()) && (!ignoreMeta || entry.path().extension() != ".meta")) {
            WriteFile(target, ReadFile(entry.path()));
        }
    }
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
    return FolderExists(from) && Succeeds([&] {
               if (IsWithin(to, from)) throw Error(fmt::format("cannot copy {} into itself", from));
               fs::create_directories(to);
               MarkUnfinished(to);
               CopyTree(from, to, ignoreMeta);
               fs::remove(MarkOf(to));
           });
}

bool QuickAcessUtils::IsUnfinished(const std::string& folder) { return FileExists(MarkOf(folder)); }

}  // namespace tarvo

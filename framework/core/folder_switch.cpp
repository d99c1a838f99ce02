#include "framework/core/folder_switch.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>

#include <filesystem>

#include "engine/base/files.h"
#include "framework/core/quick_acess_utils.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

void Reach(std::string_view step) {
    if (FolderSwitch::onStep) FolderSwitch::onStep(step);
}

// A name beside the folder that nothing uses yet, for content on its way out.
std::string DiscardedName(const std::string& folder) {
    for (int n = 0;; ++n) {
        std::string name = fmt::format("{}.discarded-{}", folder, n);
        std::error_code unreadable;
        if (!fs::exists(fs::symlink_status(name, unreadable))) return name;
    }
}

// What cannot be deleted stays, and is tried again by the next Recover.
void DeleteDiscarded(const std::string& folder) {
    const fs::path path(folder);
    const std::string prefix = path.filename().string() + ".discarded-";
    std::error_code unreadable;
    for (const auto& entry : fs::directory_iterator(path.parent_path(), unreadable)) {
        if (!entry.path().filename().string().starts_with(prefix)) continue;
        std::error_code undeletable;
        fs::remove_all(entry.path(), undeletable);
    }
}

bool Exists(const std::string& path) {
    std::error_code unreadable;
    return fs::exists(fs::symlink_status(path, unreadable));
}

void Rename(const std::string& from, const std::string& to) {
    std::error_code failure;
    fs::rename(from, to, failure);
    if (failure) throw Error(fmt::format("cannot move {} to {}: {}", from, to, failure.message()));
}

// A file that cannot be linked (another file system, a file that may not change) is copied.
void Link(const fs::path& file, const fs::path& target) {
    std::error_code failure;
    fs::create_hard_link(file, target, failure);
    if (failure) fs::copy_file(file, target);
}

void LinkTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const fs::path target = to / entry.path().filename();
        if (entry.is_directory()) {
            LinkTree(entry.path(), target);
        } else if (entry.path().filename() != kUnfinishedMark) {
            Link(entry.path(), target);
        }
    }
}

struct Copy {
    fs::path file;
    fs::path target;
};

void ListCopies(const fs::path& from, const fs::path& to, bool ignoreMeta,
                std::vector<Copy>& copies) {
    for (const auto& entry : fs::directory_iterator(from)) {
        const fs::path target = to / entry.path().filename();
        if (entry.is_directory()) {
            ListCopies(entry.path(), target, true, copies);
        } else if (entry.path().filename() != kUnfinishedMark &&
                   (!ignoreMeta || entry.path().extension() != ".meta")) {
            copies.push_back({entry.path(), target});
        }
    }
}

// A copy is on the disk before the journal says that the staged folder is complete.
void Sync(const fs::path& file) {
    const int descriptor = open(file.c_str(), O_RDONLY);
    const bool synced = descriptor >= 0 && fsync(descriptor) == 0;
    if (descriptor >= 0) close(descriptor);
    if (!synced) throw Error(fmt::format("cannot write {} to the disk", file.string()));
}

// A target may be a link of a file that is live: it is unlinked, never written through.
void CopyInto(const std::vector<Copy>& copies) {
    for (std::size_t i = 0; i < copies.size(); ++i) {
        if (i == copies.size() / 2) Reach("staging");
        fs::create_directories(copies[i].target.parent_path());
        if (!fs::is_directory(fs::symlink_status(copies[i].target))) fs::remove(copies[i].target);
        fs::copy_file(copies[i].file, copies[i].target);
        Sync(copies[i].target);
    }
}

// The journal says that the staged folder is complete; from here the switch goes forward.
void PutInPlace(const std::string& folder, bool keepPrevious) {
    const std::string staged = FolderSwitch::Staged(folder);
    const std::string previous = FolderSwitch::Previous(folder);
    const std::string aside = keepPrevious && !Exists(previous) ? previous : DiscardedName(folder);
    const bool hadContent = Exists(folder);
    if (hadContent) Rename(folder, aside);
    Reach("moved aside");
    try {
        Rename(staged, folder);
    } catch (const Error&) {
        if (hadContent) Rename(aside, folder);
        throw;
    }
    Reach("switched");
    fs::remove(FolderSwitch::Journal(folder));
    Reach("done");
    DeleteDiscarded(folder);
}

void DropStaged(const std::string& folder) {
    std::error_code undeletable;
    fs::remove(FolderSwitch::Journal(folder), undeletable);
    const std::string staged = FolderSwitch::Staged(folder);
    if (Exists(staged)) FolderSwitch::MoveAside(staged, DiscardedName(folder));
    DeleteDiscarded(folder);
}

}  // namespace

std::string FolderSwitch::Staged(const std::string& folder) { return folder + ".staged"; }

std::string FolderSwitch::Journal(const std::string& folder) { return folder + ".switching"; }

std::string FolderSwitch::Previous(const std::string& folder) { return folder + ".previous"; }

void FolderSwitch::Overlay(const std::string& from, const std::string& folder, bool ignoreMeta,
                           bool keepPrevious) {
    Recover(folder, keepPrevious);
    const std::string staged = Staged(folder);
    try {
        if (FolderExists(folder)) LinkTree(folder, staged);
        fs::create_directories(staged);
        std::vector<Copy> copies;
        ListCopies(from, staged, ignoreMeta, copies);
        CopyInto(copies);
        Reach("staged");
        WriteFile(Journal(folder), {});
        Reach("journaled");
        PutInPlace(folder, keepPrevious);
    } catch (const std::exception&) {
        if (Exists(staged)) DropStaged(folder);
        throw;
    }
}

void FolderSwitch::Recover(const std::string& folder, bool keepPrevious) {
    const bool complete = FileExists(Journal(folder));
    if (complete && FolderExists(Staged(folder))) {
        try {
            PutInPlace(folder, keepPrevious);
            Log::Message(fmt::format("{}: a switch that was cut off has been finished", folder));
        } catch (const Error& failure) {
            Log::Error(
                fmt::format("{}: a switch that was cut off cannot be finished ({}), and has "
                            "been dropped",
                            folder, failure.what()));
        }
    }
    DropStaged(folder);
}

void FolderSwitch::DropPrevious(const std::string& folder) {
    const std::string previous = Previous(folder);
    if (Exists(previous)) MoveAside(previous, DiscardedName(folder));
    DeleteDiscarded(folder);
}

bool FolderSwitch::MoveAside(const std::string& path, const std::string& target) {
    return Succeeds([&] {
        std::error_code undeletable;
        fs::remove_all(target, undeletable);
        if (Exists(target)) Rename(target, DiscardedName(path));
        Rename(path, target);
    });
}

}  // namespace tarvo

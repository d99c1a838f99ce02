#include "framework/core/folder_switch.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>

#include <filesystem>

#include "engine/base/files.h"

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

// A switch that can go neither forward nor back: the folder is not there, and the journal, the
// staged folder and the content moved aside stay for the next Recover to finish it.
struct HalfSwitched : Error {
    using Error::Error;
};

// What cannot be deleted stays, and is tried again by the next Recover. Without the folder in
// place, what was moved aside may be the only copy of its content, and stays too.
void DeleteDiscarded(const std::string& folder) {
    if (!FolderExists(folder)) return;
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

// A link is not content: what it points at may lie anywhere, or lead round in a loop.
bool IsLink(const fs::directory_entry& entry) {
    if (!entry.is_symlink()) return false;
    Log::Warning(
        fmt::format("{} is a link, which is not content; it is left out", entry.path().string()));
    return true;
}

void LinkTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const fs::path target = to / entry.path().filename();
        if (IsLink(entry)) continue;
        if (entry.is_directory()) {
            LinkTree(entry.path(), target);
        } else {
            Link(entry.path(), target);
        }
    }
}

struct Copy {
    fs::path file;
    fs::path target;
};

void ListCopies(const fs::path& from, const fs::path& to, const FolderSwitch::Only& only,
                std::vector<Copy>& copies) {
    for (const auto& entry : fs::directory_iterator(from)) {
        const fs::path target = to / entry.path().filename();
        if (IsLink(entry)) continue;
        if (entry.is_directory()) {
            ListCopies(entry.path(), target, only, copies);
        } else if (entry.path().extension() != ".meta" &&
                   (!only || only(entry.path().filename().string()))) {
            copies.push_back({entry.path(), target});
        }
    }
}

std::string ParentOf(const std::string& path) { return fs::path(path).parent_path().string(); }

void SyncTree(const std::string& folder) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_symlink() && entry.is_directory()) SyncFolder(entry.path().string());
    }
    SyncFolder(folder);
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
    } catch (const Error& failure) {
        std::error_code stuck;
        if (hadContent) fs::rename(aside, folder, stuck);
        if (!stuck) throw;
        throw HalfSwitched(
            fmt::format("{}; {} cannot come back either ({}), so the switch is "
                        "finished at the next start",
                        failure.what(), aside, stuck.message()));
    }
    // Both renames are on the disk before the journal goes: until then it finishes the switch.
    SyncFolder(ParentOf(folder));
    Reach("switched");
    // The switch is done: a journal left behind vouches for what is in place, and goes later.
    std::error_code kept;
    fs::remove(FolderSwitch::Journal(folder), kept);
    if (kept) {
        Log::Warning(fmt::format("{} is in place, but its journal {} cannot be removed yet: {}",
                                 folder, FolderSwitch::Journal(folder), kept.message()));
    } else {
        Succeeds([&] { SyncFolder(ParentOf(folder)); });
    }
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

void FolderSwitch::Overlay(const std::string& from, const std::string& folder, bool keepPrevious,
                           const Only& only) {
    Switch(folder, keepPrevious, [&](const std::string& staged) {
        if (FolderExists(folder)) LinkTree(folder, staged);
        fs::create_directories(staged);
        std::vector<Copy> copies;
        ListCopies(from, staged, only, copies);
        CopyInto(copies);
    });
}

void FolderSwitch::Empty(const std::string& folder, bool keepPrevious) {
    Switch(folder, keepPrevious, [](const std::string& staged) { fs::create_directories(staged); });
}

void FolderSwitch::Switch(const std::string& folder, bool keepPrevious,
                          const Action<const std::string&>& stage) {
    Recover(folder, keepPrevious);
    // It would vouch for the next staged folder before that one is complete.
    if (Exists(Journal(folder)))
        throw Error(
            fmt::format("the journal {} of the last switch is still there", Journal(folder)));
    const std::string staged = Staged(folder);
    try {
        stage(staged);
        // Every name in it is on the disk before the journal vouches for it.
        SyncTree(staged);
        Reach("staged");
        WriteFile(Journal(folder), {});
        Reach("journaled");
        PutInPlace(folder, keepPrevious);
    } catch (const HalfSwitched&) {
        throw;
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
            // Without the folder in place, the staged one may hold the only copy of its content.
            if (!Exists(folder)) {
                return Log::Error(
                    fmt::format("{}: a switch that was cut off cannot be finished yet: {}", folder,
                                failure.what()));
            }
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

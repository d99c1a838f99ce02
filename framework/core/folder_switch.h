// Changes what a folder holds as a whole. The new content is built in a folder beside it, on the
// same file system: the files that stay are hard links of those that are there, the new ones are
// copied in by the kernel, never held in memory. Two renames then put it in place. A journal
// beside the folder exists from when the staged folder is complete until it is in place, so that
// the next look finishes a switch that a kill cut off after that, and drops one cut off before.
// Each step is on the disk before the next is taken, so that a power cut leaves no journal that
// vouches for names which were lost.
#pragma once

#include "framework/core/prelude.h"

namespace tarvo {

struct FolderSwitch {
    // What lies beside a folder while it changes, and after.
    static std::string Staged(const std::string& folder);
    static std::string Journal(const std::string& folder);
    // The content that the folder held before its last switch, where it was asked to be kept.
    static std::string Previous(const std::string& folder);

    // Whether a file of that name is to be copied.
    using Only = Callback<bool(const std::string& fileName)>;

    // Makes `folder` hold what it held with every file of `from` added or replaced but ".meta"
    // files, which are no content, and those that `only` declines where it is given. Links,
    // in either folder, are not content: they are left out, never followed. An Error if it
    // cannot; the folder then holds what it held. With `keepPrevious`, the content that was there
    // stays as Previous, unless a Previous is there already: that one is older and has been kept
    // for a reason, so the content in between is dropped.
    static void Overlay(const std::string& from, const std::string& folder, bool keepPrevious,
                        const Only& only = nullptr);

    // Makes `folder` hold nothing, as a switch.
    static void Empty(const std::string& folder, bool keepPrevious);

    // Finishes or drops a switch that was cut off, and clears away what a switch left behind.
    // Overlay does it first; a folder that is read at start-up needs it before it is read.
    static void Recover(const std::string& folder, bool keepPrevious);

    // Moves the folder's Previous out of the way and deletes it, as far as it can be deleted.
    static void DropPrevious(const std::string& folder);

    // Renames `path` to `target`, deleting what was at `target` first. False, logged, if it fails.
    static bool MoveAside(const std::string& path, const std::string& target);

    // Hears the name of each step as the switch reaches it, in this order: "staging" (half of the
    // new files are in), "staged", "journaled", "moved aside" (the old content is out of place and
    // the new is not yet in), "switched" (the journal is still there), "done". For tests that stop
    // the process at a step.
    static inline Callback<void(std::string_view step)> onStep;

private:
    // `stage` fills the staged folder that it is given.
    static void Switch(const std::string& folder, bool keepPrevious,
                       const Action<const std::string&>& stage);
};

}  // namespace tarvo

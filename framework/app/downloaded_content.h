// The one owner of the downloaded content, the folder whose files win over the shipped ones: how a
// new edition comes in (built beside the folder and switched in as a whole), when the folder is
// set aside (a file of it is damaged, its launcher cannot start, it was made for another app
// version), and when the app starts again because of that.
//
// An edition that has just been switched in is on trial (EditionTrial): the one before it stays
// beside it until the trial is over. Set aside, the folder is renamed to its name followed by
// ".damaged", and the edition before it comes back if one is kept, else the shipped content runs.
// An edition that failed its trial, or that was found damaged twice in a process, is refused from
// then on, by its manifest's digest, so that an update that keeps offering it cannot send the app
// round in restarts; another edition is taken as usual. A process remembers what it refused, also
// where the list on the disk cannot be written.
#pragma once

#include "framework/core/prelude.h"

namespace tarvo {

struct DownloadedContent {
    enum class Outcome { Kept, StartsAgain };

    // At start-up, before anything of it is read: finishes or drops a switch that a kill cut off,
    // and sets aside content that an emptying left unfinished.
    static void Recover();

    // Content that was made for another version of the app is discarded.
    static Outcome DiscardIfOutdated();

    // A file of it does not decode or open.
    static Outcome SetAsideDamaged(const std::string& file, std::string_view why);

    // The launcher did not come through its first run. Kept where no downloaded content is live,
    // which leaves the failure to the shipped content.
    static Outcome RollBack(std::string_view why);

    // When the scripts begin: an edition on trial whose starts keep ending too early is rolled
    // back here (EditionTrial).
    static Outcome Begins();
    // After the launcher's first run, and after each frame: an edition on trial whose own code
    // raised an uncaught error is rolled back.
    static Outcome ScriptsRan();

    // Switches in the edition that `from` holds, over the live one: false, logged, if it cannot or
    // if it is refused. Only the files that its manifest lists are taken, if it has one; ".meta"
    // files are skipped.
    static bool Install(const std::string& from);

    // Switches in an empty folder: none of the content is read from then on.
    static bool Empty();

    // Whether a path names the downloaded-content folder.
    static bool IsTheFolder(const std::string& path);

    // From when this sets the content aside and asks for a restart until the next start-up.
    static bool IsStartingAgain();

private:
    static void AfterFrame();
};

}  // namespace tarvo

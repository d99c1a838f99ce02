// An edition of the downloaded content that has just been switched in is on trial until it has run
// kEditionTrial seconds of frames with no uncaught error raised by its own code: the script modules
// that were read from the downloaded folder. Until then the edition before it is kept.
//
// What it knows lies beside the folder, in a small file: the edition on trial and how many of its
// starts in a row ended without an orderly quit. A start counts against the edition from when its
// scripts begin until it quits in order after a frame has been shown; a crash, os.exit or SIGKILL
// leave it counted. An interrupt by a signal is never the edition's fault. While it is on trial a
// watchdog stops a script that keeps the main thread from finishing a frame for the trial's length,
// and that counts as an error of the edition.
#pragma once

#include "framework/core/prelude.h"

namespace tarvo {

struct EditionTrial {
    // An edition as its manifest's digest; none for content without a manifest.
    using Edition = std::optional<std::string>;

    // The seconds of frames of a trial. A test build may take them from TARVO_EDITION_TRIAL.
    static double Seconds();

    // Before a switch to `edition`: it is on trial once it is live. Gives what the file said
    // before, for Restore if the switch does not happen.
    static std::optional<std::string> Open(const Edition& edition);
    static void Restore(const std::optional<std::string>& before);

    // When the scripts begin, with the live edition: true if it is on trial and two starts in a row
    // have ended before its trial was over, so that it is to be rolled back now. Otherwise this
    // start counts against it, once in a process, until it ends in order.
    static bool Begins(const Edition& live);
    static bool IsOn();

    // The script module `name` was read from the downloaded folder.
    static void NoteOwnModule(const std::string& name);

    // The first line of the first uncaught error that the edition's own code raised since the
    // scripts began, while it was on trial; cleared by taking it.
    static std::optional<std::string> TakeFault();

    // The edition has been rolled back or set aside: it is on trial no more.
    static void Close();

    // The player quits in order: by the app, its window, a signal or its frame count.
    static void EndsInOrder();

    // After a frame: true once, when the trial has lasted without a fault; it is over then.
    static bool Passes();
};

}  // namespace tarvo

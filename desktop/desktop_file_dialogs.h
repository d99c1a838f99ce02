// The desktop's own file chooser, run as a program: zenity or kdialog, whichever is on the path
// first. Without one, or without a display, it says so and answers as if the user had cancelled.
#pragma once

#include "engine/ports/file_dialogs.h"
#include "framework/core/prelude.h"

namespace tarvo {

class DesktopFileDialogs final : public FileDialogs {
public:
    std::string AskOpen(const FileQuestion& question) override { return Ask(question, false); }
    std::string AskSave(const FileQuestion& question) override { return Ask(question, true); }

private:
    static std::string Ask(const FileQuestion& question, bool save);
};

}  // namespace tarvo

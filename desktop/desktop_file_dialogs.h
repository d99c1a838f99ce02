// The player shows no file dialogs. It says so, and answers as if the user had cancelled.
#pragma once

#include "engine/ports/file_dialogs.h"
#include "framework/core/prelude.h"

namespace tarvo {

class DesktopFileDialogs final : public FileDialogs {
public:
    std::string AskOpen(const FileQuestion& question) override { return Cancel(question); }
    std::string AskSave(const FileQuestion& question) override { return Cancel(question); }

private:
    static std::string Cancel(const FileQuestion& question) {
        Log::Warning("[stand-in] no file dialog for \"" + question.title + "\": cancelled");
        return "";
    }
};

}  // namespace tarvo

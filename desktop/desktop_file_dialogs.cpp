#include "desktop/desktop_file_dialogs.h"

#include <cstdlib>
#include <filesystem>

#include "engine/base/child_process.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

using Arguments = std::vector<std::string>;

bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

Arguments ZenityArguments(const FileQuestion& question, bool save) {
    Arguments arguments{"--file-selection", "--title=" + question.title};
    if (save) arguments.insert(arguments.end(), {"--save", "--confirm-overwrite"});
    // A trailing slash opens the folder itself, with no file chosen in it.
    if (!question.initialFolder.empty())
        arguments.push_back("--filename=" + question.initialFolder + "/");
    for (const auto& [description, pattern] : question.filters)
        arguments.push_back("--file-filter=" + description + " | " + pattern);
    return arguments;
}

Arguments KdialogArguments(const FileQuestion& question, bool save) {
    std::string filters;
    for (const auto& [description, pattern] : question.filters)
        filters += (filters.empty() ? "" : "\n") + pattern + "|" + description;
    return {"--title", question.title, save ? "--getsavefilename" : "--getopenfilename",
            question.initialFolder.empty() ? "." : question.initialFolder, filters};
}

// A path is short; a chooser that prints on and on is not answering. The chooser's own messages
// stay out of the log; its answer is what it prints. The user may take all the time they need.
ChildResult Run(const std::string& program, const Arguments& arguments) {
    return RunChild(program, arguments, std::nullopt, {.outputLimit = 65536});
}

// As the system dialogs do: a name typed without an extension gets the default one.
std::string WithExtension(std::string path, const std::string& extension) {
    if (!extension.empty() && !fs::path(path).has_extension()) path += "." + extension;
    return path;
}

}  // namespace

std::string DesktopFileDialogs::Ask(const FileQuestion& question, bool save) {
    const std::optional<std::string> zenity = FindOnPath("zenity");
    const std::optional<std::string> kdialog = zenity ? std::nullopt : FindOnPath("kdialog");
    if ((!zenity && !kdialog) || !HasDisplay()) {
        Log::Warning("[stand-in] no file chooser for \"" + question.title +
                     "\" (neither zenity nor kdialog with a display): cancelled");
        return "";
    }
    ChildResult answer = zenity ? Run(*zenity, ZenityArguments(question, save))
                                : Run(*kdialog, KdialogArguments(question, save));
    while (!answer.output.empty() && (answer.output.back() == '\n' || answer.output.back() == '\r'))
        answer.output.pop_back();
    if (answer.status != 0 || answer.output.empty()) {
        // 1 is the user's cancel; anything else is the chooser's failure.
        if (answer.status != 1)
            Log::Warning("the file chooser for \"" + question.title + "\" failed");
        return "";
    }
    return save ? WithExtension(std::move(answer.output), question.defaultExtension)
                : std::move(answer.output);
}

}  // namespace tarvo

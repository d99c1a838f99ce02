#include "desktop/desktop_file_dialogs.h"

#include <algorithm>
#include <cctype>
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

std::string_view Variable(const char* name) {
    const char* const value = std::getenv(name);
    return value ? value : "";
}

bool NamesUtf8(std::string_view locale) {
    std::string lower(locale);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

// The chooser reads its title and prints the chosen path in the characters of its locale. In one
// without UTF-8, such as the C locale, every letter beyond ASCII comes out as a question mark, and
// the path names no file. So it takes UTF-8 characters, and keeps the language of its messages
// unless LC_ALL, which overrides both, is what chose the characters.
std::vector<std::string> Utf8Characters() {
    std::string_view characters = Variable("LC_ALL");
    if (characters.empty()) characters = Variable("LC_CTYPE");
    if (characters.empty()) characters = Variable("LANG");
    if (NamesUtf8(characters)) return {};
    return {Variable("LC_ALL").empty() ? "LC_CTYPE=C.UTF-8" : "LC_ALL=C.UTF-8"};
}

// A path is short; a chooser that prints on and on is not answering. The chooser's own messages
// stay out of the log; its answer is what it prints. The user may take all the time they need.
ChildResult Run(const std::string& program, const Arguments& arguments) {
    return RunChild(program, arguments, std::nullopt,
                    {.outputLimit = 65536, .environment = Utf8Characters()});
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

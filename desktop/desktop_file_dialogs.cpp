#include "desktop/desktop_file_dialogs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "engine/base/scope_exit.h"

extern char** environ;

namespace tarvo {
namespace {

namespace fs = std::filesystem;

using Arguments = std::vector<std::string>;

std::optional<std::string> FindOnPath(std::string_view program) {
    const char* const path = std::getenv("PATH");
    for (std::string_view rest = path ? path : ""; !rest.empty();) {
        const std::string_view folder = rest.substr(0, rest.find(':'));
        rest.remove_prefix(std::min(rest.size(), folder.size() + 1));
        if (folder.empty()) continue;
        const std::string candidate = std::string(folder) + "/" + std::string(program);
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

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

struct Answer {
    int status = -1;
    std::string output;
};

// The chooser's own messages stay out of the log; its answer is what it prints.
Answer Run(const std::string& program, const Arguments& arguments) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw Error("cannot ask the file chooser: no pipe");
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failure =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    const ScopeExit closed([&] { close(out[0]); });
    if (failure != 0) return {};

    Answer answer;
    char buffer[4096];
    for (ssize_t count; (count = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) break;
        // A path is short; a chooser that prints on and on is not answering.
        if (answer.output.size() < 65536) answer.output.append(buffer, count);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    answer.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return answer;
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
    Answer answer = zenity ? Run(*zenity, ZenityArguments(question, save))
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

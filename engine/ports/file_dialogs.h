// The system's dialogs for choosing a file.
#pragma once

#include <string>
#include <vector>

#include "engine/ports/port.h"

namespace tarvo::engine {

struct FileQuestion {
    struct Filter {
        std::string description;
        std::string pattern;
    };

    std::string title;
    std::string initialFolder;
    std::vector<Filter> filters;
    std::string defaultExtension;
};

class FileDialogs : public Port<FileDialogs> {
public:
    static constexpr const char* kName = "file dialogs";

    // Both wait for the answer: the path, or the empty text if the user cancelled.
    virtual std::string AskOpen(const FileQuestion& question) = 0;
    virtual std::string AskSave(const FileQuestion& question) = 0;
};

}  // namespace tarvo::engine

// Named files that stay together: a zip archive, or bytes in memory. Reading is safe on
// any thread.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/bytes.h"

namespace tarvo::engine {

class Archive {
public:
    using Files = std::map<std::string, Bytes>;

    // An Error for a file that is missing or is not a whole zip archive.
    static std::shared_ptr<const Archive> OpenZip(const std::string& path);
    static std::shared_ptr<const Archive> OpenZip(Bytes content, std::string origin);
    static std::shared_ptr<const Archive> InMemory(Files files, std::string origin);

    virtual ~Archive() = default;

    // Sorted, with "/" between folders.
    const std::vector<std::string>& Names() const { return names_; }
    bool Has(const std::string& name) const;
    // An Error for a file that is missing or damaged.
    virtual Bytes Read(const std::string& name) const = 0;

    // A sidecar is a file whose name is another's followed by a dot and more, as "panel.png.meta"
    // is. Gives that other file; nothing for a file that stands by itself.
    std::optional<std::string> MainFileOf(const std::string& name) const;

    // Where a file is, as an error should say it.
    std::string PathOf(const std::string& name) const;

protected:
    std::string origin_;
    std::vector<std::string> names_;
};

// A file's name without its extension.
std::string AssetNameOf(const std::string& file);

// Every file under a folder, but for those whose names begin with a dot.
Archive::Files ReadFolder(const std::string& path);

// The same files always give the same bytes.
Bytes WriteZip(const Archive::Files& files);

}  // namespace tarvo::engine

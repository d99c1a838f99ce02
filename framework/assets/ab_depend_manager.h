// The manifest's bundles by stored name, with what each depends on.
#pragma once

#include <unordered_map>

#include "framework/core/prelude.h"

namespace tarvo {

class ABDependManager {
public:
    // From the configuration in use. An Error if there is none, or if it lists a name twice.
    void Init();

    bool Contains(const std::string& key) const { return indexMap_.contains(key); }
    // Stored names, the bundle's own among them. Logs and gives null for an unknown one.
    const std::vector<std::string>* GetDepends(const std::string& key) const;

private:
    // The name that a stored name was made from.
    static std::string AssetNameOf(const std::string& key);

    std::unordered_map<std::string, std::size_t> indexMap_;
    std::vector<std::vector<std::string>> info_;
};

}  // namespace tarvo

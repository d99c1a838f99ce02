// Small named tables (JSON objects) in scrambled files of the data folder. A table is read once in
// a process; the caller changes it in memory and saves it whole.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "framework/core/prelude.h"

namespace tarvo {

class LocalTableStore {
public:
    using Table = nlohmann::ordered_json;

    // With a "/" at its end. Created on first use.
    static const std::string& rootPath();
    // An Error for a name that would leave the store's folder.
    static std::string GetTablePath(const std::string& name);

    // The same object each time, with its file's path under "__path". A file that is missing or
    // damaged gives an empty table.
    static Table& GetTable(const std::string& name);

    // These log a failure. A table that has been read stays in memory when its file is deleted.
    static void SaveTable(const Table& table);
    static void DeleteTable(const std::string& name);
};

}  // namespace tarvo

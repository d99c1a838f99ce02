#include "framework/core/local_table_store.h"

#include <filesystem>
#include <map>

#include "build_settings.h"
#include "engine/base/files.h"
#include "engine/content/json.h"
#include "engine/scene/app.h"
#include "framework/core/custom_cryptograph.h"
#include "framework/core/quick_acess_utils.h"

namespace tarvo {
namespace {

const std::string version = "v1";
constexpr std::string_view password = settings::kTableStoreKey;
constexpr const char* kPathKey = "__path";

Json ReadTable(const std::string& path) {
    try {
        Json table = ParseJson(CustomCryptograph::Decrypt(ReadTextFile(path), password));
        if (table.is_object()) return table;
    } catch (const Error&) {
        // To the caller a table that cannot be read is one that was never saved.
    }
    return Json::object();
}

}  // namespace

const std::string& LocalTableStore::rootPath() {
    static const std::string path = [] {
        std::string folder = App::dataFolder + "/mini_sql/" + version + "/";
        QuickAcessUtils::CheckDirectory(folder, false);
        return folder;
    }();
    return path;
}

std::string LocalTableStore::GetTablePath(const std::string& name) {
    if (!IsPlainFileName(name + ".dat")) throw Error("\"" + name + "\" cannot be a table's name");
    return rootPath() + name + ".dat";
}

Json& LocalTableStore::GetTable(const std::string& name) {
    static std::map<std::string, Json> map;
    const std::string path = GetTablePath(name);
    const auto [entry, isNew] = map.try_emplace(path);
    if (isNew) {
        entry->second = ReadTable(path);
        entry->second[kPathKey] = path;
    }
    return entry->second;
}

void LocalTableStore::SaveTable(const Json& table) {
    Succeeds([&] {
        if (!table.contains(kPathKey)) throw Error("a table without \"__path\" cannot be saved");
        WriteFile(table[kPathKey], AsBytes(CustomCryptograph::Encrypt(ToText(table), password)));
    });
}

void LocalTableStore::DeleteTable(const std::string& name) {
    Succeeds([&] { std::filesystem::remove(GetTablePath(name)); });
}

}  // namespace tarvo

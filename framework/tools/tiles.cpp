#include "framework/tools/tiles.h"

#include <algorithm>
#include <ranges>

#include "engine/base/files.h"
#include "engine/ports/file_dialogs.h"
#include "engine/reflect/class.h"
#include "engine/scene/app.h"

namespace tarvo {
namespace {

const TilesFileManager& CurrentManager() {
    if (!TilesFileManager::instance) throw Error("there is no TilesFileManager in the scene");
    return *TilesFileManager::instance;
}

}  // namespace

void TilesFileManager::Describe(Class<TilesFileManager>& c) {
    c.Base<Component>()
        .Field("instance", &instance)
        .Field("tilesFile", &TilesFileManager::tilesFile)
        .Static("GetText", &GetText)
        .Static("GetLenght", &GetLenght)
        .Static("initfile", &initfile)
        .Static("SaveFile", [] {});
}

std::optional<std::string> TilesFileManager::GetText(int n) {
    const std::string name = "tiles_" + std::to_string(n);
    for (const auto& file : CurrentManager().tilesFile | std::views::drop(1)) {
        if (IsAlive(file) && file->name == name) return file->Text();
    }
    Log::Error("未找到" + name);
    return std::nullopt;
}

int TilesFileManager::GetLenght() { return static_cast<int>(CurrentManager().tilesFile.size()); }

void TilesFileManager::initfile(const TilesFileManager& tar) {
    const auto isMissing = [](const auto& file) { return !IsAlive(file); };
    if (std::ranges::any_of(tar.tilesFile | std::views::drop(2), isMissing)) {
        Log::Error("有tiles文件未加载");
    }
}

void TilesFileManager::OnCreate() {
    instance = this;
    initfile(*this);
}

void TilesEditorManager::Describe(Class<TilesEditorManager>& c) {
    c.Static("LoadTilesFile", &LoadTilesFile)
        .Static("ReadTilesFile", &ReadTextFile)
        .Static("SaveTilesFile", &SaveTilesFile)
        .Static("SaveTilesFileWithPath", &SaveTilesFileWithPath);
}

std::string TilesEditorManager::LoadTilesFile() {
    return FileDialogs::Get().AskOpen(
        {"Open File Dialog", "", {{"txt files", "*.txt"}, {"All Files", "*.*"}}, "txt"});
}

bool TilesEditorManager::SaveTilesFile(const std::string& info) {
    const FileQuestion question{"保存项目", App::appFolder, {{"txt (*.txt)", "*.txt"}}, "txt"};
    return SaveTilesFileWithPath(info, FileDialogs::Get().AskSave(question));
}

bool TilesEditorManager::SaveTilesFileWithPath(const std::string& info, const std::string& path) {
    if (path.empty()) return false;
    WriteFile(path, AsBytes(info));
    return true;
}

}  // namespace tarvo

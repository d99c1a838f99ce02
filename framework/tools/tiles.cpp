/*
 * Serves a level's tile texts by number and lets a level editor load and save such texts through
 * file dialogs. OnCreate makes the new manager the shared instance and checks its list; GetText
 * and GetLenght read that instance, so a manager must have been created before them. The editor's
 * side keeps no state: a dialog gives a path, and both ways of saving end in
 * SaveTilesFileWithPath.
 */
#include "framework/tools/tiles.h"

#include <algorithm>
#include <ranges>

#include "engine/base/files.h"
#include "engine/ports/file_dialogs.h"
#include "engine/reflect/class.h"
#include "engine/scene/app.h"

namespace tarvo {
namespace {

// Turns a call that comes before any manager exists into an Error instead of a null dereference.
const TilesFileManager& CurrentManager() {
    if (!TilesFileManager::instance) throw Error("there is no TilesFileManager in the scene");
    return *TilesFileManager::instance;
}

}  // namespace

void TilesFileManager::Describe(Class<TilesFileManager>& c) {
    c.Base<Component>()
        .Summary(
            "Hands out the tile texts that a level's template carries, named \"tiles_1\", "
            "\"tiles_2\" and so on.")
        .Field("instance", &instance, "the manager that was created last, which the statics read")
        .Field("tilesFile", &TilesFileManager::tilesFile,
               "the tile texts; the first place is not searched")
        .Static("GetText", &GetText,
                "the text of the asset named \"tiles_\" followed by a number, looked for from "
                "the second place on; nil, and an error in the log, if there is none")
        .Static("GetLenght", &GetLenght, "how many places tilesFile has, the unused first one too")
        .Static("initfile", &initfile,
                "logs an error if a manager's tilesFile has an empty place from the third on")
        .Static(
            "SaveFile", [] {}, "does nothing");
}

std::optional<std::string> TilesFileManager::GetText(int n) {
    const std::string name = "tiles_" + std::to_string(n);
    // The match is by asset name, so GetText(3) finds "tiles_3" at whatever later place it stands.
    // Dropping from an empty list leaves an empty range, which leads to the error below.
    for (const auto& file : CurrentManager().tilesFile | std::views::drop(1)) {
        // The liveness test must come first, because a place may be empty and the name is read
        // through the pointer. The first match wins.
        if (IsAlive(file) && file->name == name) return file->Text();
    }
    Log::Error("未找到" + name);
    return std::nullopt;
}

// Empty places count too, so this is no count of the texts that GetText can find.
int TilesFileManager::GetLenght() { return static_cast<int>(CurrentManager().tilesFile.size()); }

void TilesFileManager::initfile(const TilesFileManager& tar) {
    const auto isMissing = [](const auto& file) { return !IsAlive(file); };
    // The search stops at the first empty place, so one line is logged however many there are. A
    // list of two or fewer logs nothing.
    if (std::ranges::any_of(tar.tilesFile | std::views::drop(2), isMissing)) {
        Log::Error("有tiles文件未加载");
    }
}

void TilesFileManager::OnCreate() {
    instance = this;
    initfile(*this);
}

void TilesEditorManager::Describe(Class<TilesEditorManager>& c) {
    c.Summary("Reads and writes tile files for a level editor, through the desktop's file dialogs.")
        .Static("LoadTilesFile", &LoadTilesFile,
                "asks for a text file to open and gives its path; the empty text if the dialog is "
                "cancelled")
        .Static("ReadTilesFile", &ReadTextFile,
                "the whole text of a file by path; an error if it cannot be read")
        .Static("SaveTilesFile", &SaveTilesFile,
                "asks where to save and writes the text there, replacing the file; false if the "
                "dialog is cancelled")
        .Static("SaveTilesFileWithPath", &SaveTilesFileWithPath,
                "writes (text, path), replacing the file; false for an empty path");
}

std::string TilesEditorManager::LoadTilesFile() {
    return FileDialogs::Get().AskOpen(
        {"Open File Dialog", "", {{"txt files", "*.txt"}, {"All Files", "*.*"}}, "txt"});
}

bool TilesEditorManager::SaveTilesFile(const std::string& info) {
    const FileQuestion question{"保存项目", App::appFolder, {{"txt (*.txt)", "*.txt"}}, "txt"};
    // A cancelled dialog needs no test here: its empty path makes the call return false.
    return SaveTilesFileWithPath(info, FileDialogs::Get().AskSave(question));
}

bool TilesEditorManager::SaveTilesFileWithPath(const std::string& info, const std::string& path) {
    if (path.empty()) return false;
    // False stands for an empty path alone; true is reached once WriteFile has returned.
    WriteFile(path, AsBytes(info));
    return true;
}

}  // namespace tarvo

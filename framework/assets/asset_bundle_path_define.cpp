/*
 * Works out the folders for bundles and downloads, and turns an asset's name into the files that
 * may hold its bundle. BundleFileName gives the stored name, CopiesOf joins it to the folders of
 * loadedPath in order, and a loader tries the results one after another and passes those that do
 * not open to ReportUnopened. Most folder paths are function statics filled by their first call,
 * so App's folders and TarvoALG's key have to be set before that.
 */
#include "framework/assets/asset_bundle_path_define.h"

#include "engine/base/files.h"
#include "engine/reflect/class.h"
#include "engine/scene/app.h"
#include "framework/core/tarvo_alg.h"

namespace tarvo {

using Paths = AssetBundlePathDefine;

void Paths::Describe(Class<Paths>& c) {
    c.Summary(
         "Where bundles and downloads lie, and in which order the copies of a bundle are looked "
         "for; each path is worked out on first use and then kept.")
        .Field("platform", &platform, "\"android\", whose scrambled name is the platform folder")
        .Field("outTmpPath", &outTmpPath,
               "\"TarvoOutput/AssetBundle/\", the editor's bundle output; the app never reads it")
        .Field("luaOutTmpPath", &luaOutTmpPath,
               "\"TarvoOutput/Lua/\", the editor's script output; the app never reads it")
        .StaticProperty("platformHexName", &platformHexName,
                        "the platform folder's name: platform, scrambled with the key that "
                        "TarvoALG had when it was first asked")
        .StaticProperty("deCompressPath", &deCompressPath,
                        "the downloaded-content folder, where downloaded bundles and script files "
                        "go: the platform folder under the writable data folder")
        .StaticProperty("projectExportPath", &projectExportPath,
                        "the shipped content folder: the platform folder under the shipped data "
                        "folder")
        .StaticProperty("downloadTmpPath", &downloadTmpPath,
                        "\"download_tmp\" directly under the writable data folder, for downloads "
                        "in progress")
        .StaticProperty("apkTempPath", &apkTempPath,
                        "the platform's cache folder; nil while the platform does not answer, and "
                        "asked again until it does")
        .StaticProperty("editorExportPath", &editorExportPath,
                        "the platform folder under outTmpPath")
        .StaticProperty("editorLuaExportPath", &editorLuaExportPath,
                        "the platform folder under luaOutTmpPath")
        .StaticProperty(
            "loadedPath", &loadedPath,
            [](std::vector<std::string> folders) { loadedPath() = std::move(folders); },
            "the folders a bundle is looked for in, in order, at first deCompressPath then "
            "projectExportPath; the last is tried even where its copy seems missing, and a new "
            "list counts for every later load");
}

// The first call fixes the name for the process. The platform folders below are built from it, so
// a key that changes later does not move them.
const std::string& Paths::platformHexName() {
    static const std::string name = TarvoALG::EncodeHexString(platform);
    return name;
}

const std::string& Paths::deCompressPath() {
    static const std::string path = JoinPath(App::dataFolder, platformHexName());
    return path;
}

const std::string& Paths::projectExportPath() {
    static const std::string path = JoinPath(App::shippedFolder, platformHexName());
    return path;
}

// Lies beside the platform folder, not inside it, so the folders that loadedPath starts with do
// not cover it.
const std::string& Paths::downloadTmpPath() {
    static const std::string path = JoinPath(App::dataFolder, "download_tmp");
    return path;
}

const std::string& Paths::editorExportPath() {
    static const std::string path = JoinPath(outTmpPath, platformHexName());
    return path;
}

const std::string& Paths::editorLuaExportPath() {
    static const std::string path = JoinPath(luaOutTmpPath, platformHexName());
    return path;
}

std::optional<std::string> Paths::apkTempPath() {
    static std::optional<std::string> path;
    // An empty answer is not kept, unlike the values of the statics above, so the next call asks
    // again.
    if (!path) path = askForCachePath();
    return path;
}

// Gives the list itself, not a copy: the setter in Describe assigns to it, and CopiesOf reads it
// anew on each call.
std::vector<std::string>& Paths::loadedPath() {
    static std::vector<std::string> folders{deCompressPath(), projectExportPath()};
    return folders;
}

std::vector<std::string> Paths::CopiesOf(const std::string& storedName) {
    std::vector<std::string> copies;
    for (const std::string& folder : loadedPath()) {
        std::string path = JoinPath(folder, storedName);
        // The last folder is told by its address, so the loop has to go by reference; a copied
        // string would never match. With folders D and S, a file that is only in D gives D's path
        // and then S's, and one that is in neither gives S's alone. An empty list gives no copies.
        if (&folder == &loadedPath().back() || FileExists(path)) copies.push_back(std::move(path));
    }
    return copies;
}

void Paths::ReportUnopened(const std::string& path) {
    // CopiesOf lists the last folder's path without looking, so the file's existence is checked
    // here: a file that is merely absent must not count as damaged.
    if (onDamagedDownload && path.starts_with(JoinPath(deCompressPath(), "")) && FileExists(path)) {
        onDamagedDownload(path);
    }
}

// Scrambles the name but not the extension, the same form that AssetBundleManager::GetHexABName
// gives.
std::string BundleFileName(std::string_view assetName) {
    return TarvoALG::EncodeHexString(assetName).append(kBundleExtension);
}

}  // namespace tarvo

#include "framework/assets/asset_bundle_path_define.h"

#include "engine/base/files.h"
#include "engine/reflect/class.h"
#include "engine/scene/app.h"
#include "framework/core/tarvo_alg.h"

namespace tarvo {

using Paths = AssetBundlePathDefine;

void Paths::Describe(Class<Paths>& c) {
    c.Field("platform", &platform)
        .Field("outTmpPath", &outTmpPath)
        .Field("luaOutTmpPath", &luaOutTmpPath)
        .StaticProperty("platformHexName", &platformHexName)
        .StaticProperty("deCompressPath", &deCompressPath)
        .StaticProperty("projectExportPath", &projectExportPath)
        .StaticProperty("downloadTmpPath", &downloadTmpPath)
        .StaticProperty("apkTempPath", &apkTempPath)
        .StaticProperty("editorExportPath", &editorExportPath)
        .StaticProperty("editorLuaExportPath", &editorLuaExportPath)
        .StaticProperty("loadedPath", &loadedPath, [](std::vector<std::string> folders) {
            loadedPath() = std::move(folders);
        });
}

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
    if (!path) path = askForCachePath();
    return path;
}

std::vector<std::string>& Paths::loadedPath() {
    static std::vector<std::string> folders{deCompressPath(), projectExportPath()};
    return folders;
}

std::vector<std::string> Paths::CopiesOf(const std::string& storedName) {
    std::vector<std::string> copies;
    for (const std::string& folder : loadedPath()) {
        std::string path = JoinPath(folder, storedName);
        if (&folder == &loadedPath().back() || FileExists(path)) copies.push_back(std::move(path));
    }
    return copies;
}

void Paths::ReportUnopened(const std::string& path) {
    if (onDamagedDownload && path.starts_with(JoinPath(deCompressPath(), "")) && FileExists(path)) {
        onDamagedDownload(path);
    }
}

std::string BundleFileName(std::string_view assetName) {
    return TarvoALG::EncodeHexString(assetName).append(kBundleExtension);
}

}  // namespace tarvo

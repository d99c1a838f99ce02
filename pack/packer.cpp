/*
 * Builds the installed app from a source folder and, if asked, the files of a content update. Pack
 * reads the source, has it checked, encodes the scripts and builds the bundles before it writes
 * anything, so content that the check refuses leaves the target folder as it was. The config
 * bundle is made last, because it lists the digests, sizes and dependencies of the others. Those
 * digests are taken from the same bytes that are written out.
 */
#include "pack/packer.h"

#include <filesystem>

#include "build_settings.h"
#include "engine/base/files.h"
#include "engine/content/installed_app.h"
#include "engine/content/json.h"
#include "framework/app/all_types.h"
#include "framework/assets/app_config.h"
#include "framework/assets/asset_bundle_path_define.h"
#include "framework/assets/atlas_relative.h"
#include "framework/core/cryptograph_helper.h"
#include "framework/core/script_file.h"
#include "pack/content_check.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using Files = Archive::Files;

Bytes JsonFile(const Json& json) { return ToBytes(ToText(json, 2) + "\n"); }

// The one asset inside bears the bundle's own name, as in the bundles that CheckContent reads.
Bytes DataAssetBundle(const std::string& name, const Json& asset) {
    return WriteZip({{name + ".json", ToBytes(ToText(asset))}});
}

Json AtlasTable(const Source& source) {
    // The two lists belong together by position: the sprite at index 3 is in the atlas at index 3.
    Json table{{"type", "AtlasRelative"}};
    for (const auto& [sprite, atlas] : source.atlasOf) {
        table["sprites"].push_back(sprite);
        table["atlasName"].push_back(atlas);
    }
    return table;
}

// `bundles` is by asset name, `scripts` by stored name.
Json Manifest(const Files& bundles, const Files& scripts, const ContentFacts& facts) {
    // Dependencies are written as positions in the lists below. Both loops walk the same
    // container, so the numbers agree: with bundles a and b, where a needs b, a gets 0 and 1, its
    // own position included.
    std::map<std::string, std::size_t> indexOf;
    for (const auto& bundle : bundles) indexOf.emplace(bundle.first, indexOf.size());

    Json manifest;
    for (const auto& [name, file] : bundles) {
        const std::string digest = CryptographHelper::Md5Bytes(file);
        manifest["abs"].push_back(BundleFileName(name));
        manifest["md5"].push_back(digest);
        manifest["md5ForCheck"].push_back(digest);
        manifest["sizes"].push_back(file.size());
        std::vector<std::size_t> depend;
        // Each bundle must have an entry in dependencies, and each name in it must be a bundle;
        // otherwise at throws.
        for (const std::string& other : facts.dependencies.at(name))
            depend.push_back(indexOf.at(other));
        manifest["info"].push_back({{"depend", depend}});
    }
    for (const auto& [name, file] : scripts) {
        manifest["luas"].push_back(name);
        manifest["luaMd5s"].push_back(CryptographHelper::Md5Bytes(file));
        manifest["luaSizes"].push_back(file.size());
    }
    return manifest;
}

// By stored name, with the two that describe the others.
Files BuildBundles(const Source& source, const Files& scripts, ContentFacts facts) {
    Files bundles;
    for (const auto& [name, bundle] : source.bundles) bundles[name] = WriteZip(bundle.files);
    const std::string table = AtlasRelative::kAssetName;
    bundles[table] = DataAssetBundle(table, AtlasTable(source));
    // The table is made after the check, so the facts do not know it yet, and Manifest would throw
    // for it without this entry.
    facts.dependencies[table] = {table};

    std::vector<std::string> configModules;
    for (const auto& script : source.scripts) {
        if (script.first.starts_with("config.")) configModules.push_back(script.first);
    }
    const Json config{
        {"type", "AppConfig"},           {"version", source.manifest.contentVersion},
        {"allMediators", facts.windows}, {"allLuaConfig", configModules},
        {"allSpines", facts.skeletons},  {"depends", Manifest(bundles, scripts, facts)}};
    // Added only after Manifest has run, since a file cannot hold its own digest. The config
    // therefore does not list itself.
    bundles[AppConfig::configAssetName] = DataAssetBundle(AppConfig::configAssetName, config);

    Files stored;
    // Renamed last, because Manifest looks the dependencies up by asset name. The contents are
    // moved out, so bundles is spent after this.
    for (auto& [name, file] : bundles) stored[BundleFileName(name)] = std::move(file);
    return stored;
}

Bytes BuildResources(const Source& source, const Files& scripts) {
    Files resources = source.resources.files;
    // The insert leaves an entry that is already there, while the scene below replaces one of its
    // name.
    resources.insert(scripts.begin(), scripts.end());
    resources[InstalledApp::SceneName(0) + ".json"] = source.scene;
    return WriteZip(resources);
}

Bytes VersionFile(const AppManifest& app) {
    Json file{{"logdata_url", app.logdata_url}};
    if (app.channel) file["channel"] = *app.channel;
    return JsonFile(file);
}

void WriteAll(const std::string& folder, const Files& files) {
    fs::create_directories(folder);
    for (const auto& [name, content] : files) WriteFile(JoinPath(folder, name), content);
}

// Those of an earlier build, whose sources are gone.
void RemoveOtherBundles(const std::string& folder, const Files& bundles) {
    // The listing is copied first, since it is unspecified whether a running walk notices files
    // that are removed.
    for (const auto& entry :
         std::vector(fs::directory_iterator(folder), fs::directory_iterator())) {
        const bool isBundle = entry.path().extension() == kBundleExtension;
        if (isBundle && !bundles.contains(entry.path().filename())) fs::remove(entry.path());
    }
}

}  // namespace

void Pack(const PackOptions& options) {
    // An installed app has an app.json too, so the scripts folder is what tells a source apart,
    // and building again into the same folder is allowed.
    if (FolderExists(JoinPath(options.app, "scripts")) &&
        FileExists(JoinPath(options.app, "app.json"))) {
        throw Error(options.app + " is an app's source; its app.json would be overwritten");
    }
    // Types are looked up by name while content is checked, so they must be registered first.
    RegisterAllTypes();
    Source source = Source::Read(options.source, TARVO_DEFAULT_CONTENT);
    // This also writes atlas names into the scene and the resources, so whatever packs them must
    // come after it.
    const ContentFacts facts = CheckContent(source);

    Files scripts;
    for (const auto& [module, text] : source.scripts) {
        // Encoded once, so that the resources, the digests in the config and the update share the
        // same bytes.
        scripts[ScriptFileName(module)] = EncodeScriptFile(text, settings::kScriptKey);
    }
    const Files bundles = BuildBundles(source, scripts, facts);

    const AppManifest& app = source.manifest;
    const Json identity{
        {"name", app.name}, {"identifier", app.identifier}, {"version", app.version}};
    WriteAll(options.app,
             {{std::string(InstalledApp::kManifest), JsonFile(identity)},
              {std::string(InstalledApp::kResources), BuildResources(source, scripts)}});
    const std::string shipped = JoinPath(options.app, InstalledApp::kShippedFolder);
    WriteAll(shipped,
             {{"ver.txt", VersionFile(app)},
              {std::string(kMacroFileName), EncodeScriptFile(source.macro, settings::kMacroKey)}});
    const std::string content = JoinPath(shipped, AssetBundlePathDefine::platformHexName());
    WriteAll(content, bundles);
    RemoveOtherBundles(content, bundles);

    // An update holds scripts and bundles side by side, without the resources. Files of an earlier
    // update in that folder are not removed.
    if (options.update.empty()) return;
    WriteAll(options.update, scripts);
    WriteAll(options.update, bundles);
}

}  // namespace tarvo

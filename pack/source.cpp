/*
 * Gathers an app's source folder into one Source in memory and throws an Error at the first thing
 * it finds that cannot be packed. Source::Read drives it: the manifest and scripts are read and
 * checked first, then each loose file or folder under bundles becomes an archive of its own. The
 * sprite map needs the finished set of bundles, since it compares sprite names with all of them.
 * Fonts are baked last, once every archive has its files.
 */
#include "pack/source.h"

#include <fmt/core.h>

#include <algorithm>
#include <lua.hpp>

#include "engine/base/c_handle.h"
#include "engine/base/files.h"
#include "engine/content/authored_reader.h"
#include "engine/content/sprite_files.h"
#include "engine/reflect/class.h"
#include "framework/app/app_version.h"
#include "framework/assets/app_config.h"
#include "framework/assets/atlas_relative.h"
#include "pack/atlas_packer.h"
#include "pack/font_baker.h"

namespace tarvo {
namespace {

// The player reads both at every start, and logs one that it cannot read.
void CheckVersion(const char* key, const std::string& text) {
    if (DottedVersion::Parse(text)) return;
    throw Error(fmt::format("{}: \"{}\" is not a dotted version that ends in a number, as 1.2.10",
                            key, text));
}

AppManifest ReadManifest(const std::string& path) {
    const std::string text = ReadTextFile(path);
    // The messages thrown inside do not say which file they are about, so the path goes to
    // NamingFailure around the whole reading.
    return NamingFailure(path, [&] {
        AppManifest manifest;
        TypeOf<AppManifest>();
        AuthoredReader(nullptr).Fill(manifest, ParseJson(text), "");
        if (manifest.name.empty()) throw Error("\"name\" is required");
        if (manifest.version.empty()) throw Error("\"version\" is required");
        // Defaults are filled in before the versions are checked. With only the name "Test" and
        // version "1.0.1", the identifier becomes "Test" and contentVersion "1.0.1".
        if (manifest.identifier.empty()) manifest.identifier = manifest.name;
        if (manifest.contentVersion.empty()) manifest.contentVersion = manifest.version;
        CheckVersion("version", manifest.version);
        CheckVersion("contentVersion", manifest.contentVersion);
        return manifest;
    });
}

// A syntax error is better found now than on a player's phone.
Bytes CheckedScript(const std::string& path, ByteView file) {
    const std::string text = DecodeText(file);
    const CHandle<lua_State, lua_close> state(luaL_newstate());
    // This compiles the script without running it, so globals that it expects need not exist. Lua
    // shows the chunk name "=" as nothing, so a message begins ":3:" and reads "launcher.lua:3:
    // ..." behind the path. The text belongs to the Lua state and is copied into the Error before
    // the state closes.
    if (luaL_loadbuffer(state.get(), text.data(), text.size(), "=") != LUA_OK) {
        throw Error(path + lua_tostring(state.get(), -1));
    }
    return ToBytes(text);
}

std::map<std::string, Bytes> ReadScripts(const std::string& folder) {
    std::map<std::string, Bytes> scripts;
    for (const auto& [file, content] : ReadFolder(folder)) {
        if (!file.ends_with(".lua")) continue;
        const std::string path = JoinPath(folder, file);
        // "ui/menu.lua" becomes the module "ui.menu". Only the last dot and what follows it are
        // cut off.
        std::string module = file.substr(0, file.rfind('.'));
        std::ranges::replace(module, '/', '.');
        // Two paths can give one module name: "a/b.lua" and "a.b.lua" are both "a.b".
        if (!scripts.emplace(module, CheckedScript(path, content)).second) {
            throw Error(fmt::format("{}: another file is the module \"{}\" already", path, module));
        }
    }
    // Only a launcher at the top of the folder counts, as "ui/launcher.lua" would be
    // "ui.launcher".
    if (!scripts.contains("launcher"))
        throw Error(JoinPath(folder, "launcher.lua") + " is missing");
    return scripts;
}

// Each file is a bundle, together with its sidecars; each folder is an atlas.
std::map<std::string, SourceArchive> ReadBundles(const std::string& folder) {
    std::map<std::string, SourceArchive> bundles;
    std::map<std::string, Archive::Files> atlases;
    // Makes an empty bundle and returns its files for the caller to fill. The reference stays
    // valid while more bundles are added, because a std::map does not move its elements.
    const auto add = [&](const std::string& name, const std::string& file) -> Archive::Files& {
        const bool isReserved =
            name == AppConfig::configAssetName || name == AtlasRelative::kAssetName;
        if (isReserved || bundles.contains(name)) {
            throw Error(fmt::format("{}: the name \"{}\" is taken", JoinPath(folder, file), name));
        }
        return (bundles[name] = {.origin = folder}).files;
    };

    const Archive::Files files = ReadFolder(folder);
    // The same files as an archive, which can tell whether a file is a sidecar and of which main
    // file.
    const auto archive = Archive::InMemory(files, folder);
    for (const auto& [file, content] : files) {
        if (const std::size_t slash = file.find('/'); slash != std::string::npos) {
            // Only the first slash splits: "icons/a/b.png" is the picture "a/b.png" of the atlas
            // "icons".
            atlases[file.substr(0, slash)][file.substr(slash + 1)] = content;
        } else if (const auto main = archive->MainFileOf(file)) {
            // The main file must come before its sidecars in `files`, since at() throws if its
            // bundle is not there yet.
            bundles.at(AssetNameOf(*main)).files[file] = content;
        } else {
            add(AssetNameOf(file), file)[file] = content;
        }
    }
    // Atlases share the names of the loose files, so a folder "hero" beside "hero.png" is refused.
    for (const auto& [name, pictures] : atlases) {
        add(name, name) = PackAtlas(name, pictures, JoinPath(folder, name));
    }
    return bundles;
}

std::map<std::string, std::string> MapSpritesToAtlases(
    const std::map<std::string, SourceArchive>& bundles) {
    std::map<std::string, std::string> atlasOf;
    for (const auto& [name, bundle] : bundles) {
        // A bundle counts as an atlas if it has a file of its own name with ".atlas" behind it.
        const auto atlas = bundle.files.find(name + ".atlas");
        if (atlas == bundle.files.end()) continue;
        for (const std::string& sprite : SpriteNamesOfAtlas(atlas->second)) {
            // A sprite is entered only if no bundle and no earlier atlas has its name. If "ui" and
            // "world" both hold "star", the error names "world", the later one in the map's order.
            if (!bundles.contains(sprite) && atlasOf.emplace(sprite, name).second) continue;
            throw Error(fmt::format("{}: another sprite or bundle is named \"{}\" too",
                                    JoinPath(bundle.origin, name), sprite));
        }
    }
    return atlasOf;
}

}  // namespace

void AppManifest::Describe(Class<AppManifest>& c) {
    c.Named("an app")
        .Field("name", &AppManifest::name)
        .Field("identifier", &AppManifest::identifier)
        .Field("version", &AppManifest::version)
        .Field("contentVersion", &AppManifest::contentVersion)
        .Field("channel", &AppManifest::channel)
        .Field("logdata_url", &AppManifest::logdata_url);
}

Source Source::Read(const std::string& folder, const std::string& defaults) {
    // Chosen file by file, so an app can bring its own macro.lua and still get the default scene.
    // A file that is in neither folder gives the path in `defaults`.
    const auto ownOrDefault = [&](std::string_view file) {
        return JoinPath(FileExists(JoinPath(folder, file)) ? folder : defaults, file);
    };
    Source source;
    source.manifest = ReadManifest(JoinPath(folder, "app.json"));
    source.scripts = ReadScripts(JoinPath(folder, "scripts"));
    source.macro = CheckedScript(ownOrDefault("macro.lua"), ReadFile(ownOrDefault("macro.lua")));
    source.scenePath = ownOrDefault("scene.json");
    source.scene = ReadFile(source.scenePath);
    source.bundles = ReadBundles(JoinPath(folder, "bundles"));
    source.atlasOf = MapSpritesToAtlases(source.bundles);

    // An app's asset replaces the default of the same name, whatever the formats of the two.
    source.resources.origin = JoinPath(folder, "resources");
    source.resources.files = ReadFolder(source.resources.origin);
    Archive::Files builtIn = ReadFolder(JoinPath(defaults, "resources"));
    for (const auto& own : source.resources.files) {
        // The dot keeps longer names apart: an app's "logo.png" removes the default "logo.jpg" but
        // not "logo2.png".
        const std::string prefix = AssetNameOf(own.first) + ".";
        std::erase_if(builtIn, [&](const auto& file) { return file.first.starts_with(prefix); });
    }
    source.resources.files.merge(builtIn);

    // After the merge, so that the built-in resources go through it together with the app's own.
    BakeFonts(source.resources, folder);
    for (auto& [name, bundle] : source.bundles) BakeFonts(bundle, folder);
    return source;
}

}  // namespace tarvo

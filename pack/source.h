// An app's source folder, read and checked as far as that goes without loading its assets.
#pragma once

#include <map>

#include "engine/content/archive.h"
#include "framework/core/prelude.h"

namespace tarvo {

// What app.json says.
struct AppManifest : Object {
    static void Describe(Class<AppManifest>& c);

    std::string name;
    std::string identifier;
    std::string version;
    std::string contentVersion;
    std::optional<std::string> channel;
    std::vector<std::string> logdata_url;
};

// Files that will be one archive.
struct SourceArchive {
    Archive::Files files;
    // The folder that errors name them in.
    std::string origin;
};

struct Source {
    // An Error, naming the file and the line where there is one, for whatever cannot be packed.
    // `defaults` is the folder of what an app gets unless it brings its own.
    static Source Read(const std::string& folder, const std::string& defaults);

    AppManifest manifest;
    // By module name.
    std::map<std::string, Bytes> scripts;
    Bytes macro;
    Bytes scene;
    std::string scenePath;
    SourceArchive resources;
    // By the name of their one asset.
    std::map<std::string, SourceArchive> bundles;
    // The atlas of each sprite that is in one.
    std::map<std::string, std::string> atlasOf;
};

}  // namespace tarvo

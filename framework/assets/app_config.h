// The app's configuration and its update manifest: every bundle and script file of one version of
// the content. Scripts update a game by comparing two of these and verifying what they download.
#pragma once

#include "engine/content/asset.h"
#include "framework/core/prelude.h"

namespace tarvo {

struct AppConfigABDependsItem : Object {
    static void Describe(Class<AppConfigABDependsItem>& c);

    // Indices into `abs` of all that must be open with a bundle, the bundle itself included.
    std::vector<int> depend;
};

// The first five lists are parallel, and so are the last three. Names are as stored.
struct AppConfigABDepends : Object {
    static void Describe(Class<AppConfigABDepends>& c);

    // An Error for a name that is not a plain file name, or a dependency that is not listed.
    void Validate() const;

    std::vector<std::string> abs;
    // What two manifests are compared by, and what a downloaded file is checked against.
    std::vector<std::string> md5;
    std::vector<std::string> md5ForCheck;
    std::vector<int> sizes;
    std::vector<std::shared_ptr<AppConfigABDependsItem>> info;

    std::vector<std::string> luas;
    std::vector<std::string> luaMd5s;
    std::vector<int> luaSizes;
};

struct AppConfigCompareResult : Object {
    static void Describe(Class<AppConfigCompareResult>& c);

    std::vector<std::string> files;
    std::vector<int> sizes;
    std::int64_t total = 0;
};

class AppConfig final : public Asset {
public:
    static void Describe(Class<AppConfig>& c);

    static inline std::shared_ptr<AppConfig> instance;
    static inline std::string configAssetName = "appconfig";
    static inline std::optional<std::string> channel;

    // Reads `instance`, the downloaded copy first. It is null, and that is logged, if none reads.
    static void Init();
    // An Error while there is none.
    static AppConfig& Current();

    // From "ver.txt"; an Error if that is missing or holds no object.
    static std::optional<std::string> GetChannel();

    // Whether the files under a folder match the one manifest in it. Unlisted files are ignored;
    // a listed file that does not match, and a manifest that does not read, are deleted.
    static bool VerifyAssets(const std::string& path);

    // What must be fetched to come from this configuration to a newer one. The manifest's own
    // bundle is always among it.
    AppConfigCompareResult Compare(const AppConfig& other) const;

    // The size that the newest manifest given to Compare lists for a file, by its stored name, in
    // bytes; nothing for one that it does not list. A download of that file stops beyond it.
    static std::optional<std::int64_t> ListedSize(std::string_view file);

    // An Error if a script has taken the manifest away.
    const AppConfigABDepends& Manifest() const;

    void OnLoaded() override { Manifest().Validate(); }

    std::vector<std::string> allMediators;
    std::vector<std::string> allLuaConfig;
    std::vector<std::string> allSpines;
    std::shared_ptr<AppConfigABDepends> depends = std::make_shared<AppConfigABDepends>();
    std::string version;
};

}  // namespace tarvo

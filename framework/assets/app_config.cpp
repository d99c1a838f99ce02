/*
 * Reads the app's configuration and works out what a content update has to fetch and whether the
 * result arrived intact. Init loads the shared instance, which Current and Manifest hand out with
 * an Error in place of null. Compare sets two manifests side by side, lists the files that differ,
 * and records the newer manifest's sizes in a static map that ListedSize reads afterwards.
 * VerifyAssets later checks a folder against the manifest found inside it, not against the
 * instance in use.
 */
#include "framework/assets/app_config.h"

#include <fmt/core.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/base/files.h"
#include "engine/content/json.h"
#include "engine/reflect/class.h"
#include "engine/scene/app.h"
#include "framework/assets/asset_bundle_path_define.h"
#include "framework/assets/loader.h"
#include "framework/core/cryptograph_helper.h"
#include "framework/core/exception_handler.h"
#include "framework/core/script_file.h"

namespace tarvo {
namespace {

using Texts = std::vector<std::string>;

// A manifest cannot list the size of the bundle that it is in.
constexpr int kAssumedManifestSize = 10000;

// Guards the parallel lists, which Validate does not compare in length. A mismatch therefore shows
// up when a missing entry is read: with three names and two sizes, place 2 throws.
template <class T>
const T& Entry(const std::vector<T>& list, std::size_t index) {
    if (index >= list.size()) throw Error("the manifest's lists differ in length");
    return list[index];
}

// Of the manifest that is being fetched, once Compare has seen it.
std::map<std::string, std::int64_t, std::less<>>& ListedSizes() {
    // The map is never deleted, so it stays usable while other statics are being destroyed. The
    // transparent std::less<> lets ListedSize search by string_view without building a string.
    static auto* const sizes = new std::map<std::string, std::int64_t, std::less<>>;
    return *sizes;
}

void ListSizes(const Texts& names, const std::vector<int>& sizes) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A negative size counts as unknown and is left out. With names a and b and sizes 120 and
        // -1, the map gets a alone, and ListedSize gives nothing for b.
        if (Entry(sizes, i) >= 0) ListedSizes()[names[i]] = Entry(sizes, i);
    }
}

// The files of one kind, bundles or scripts, with their digests.
class Digests {
public:
    Digests(const Texts& names, const Texts& digests) : digests_(digests) {
        // If a name occurs twice, emplace keeps the first place, so the first digest counts.
        for (std::size_t i = 0; i < names.size(); ++i) indexOf_.emplace(names[i], i);
    }

    // Null for a file that is not listed.
    const std::string* Of(std::string_view name) const {
        const auto found = indexOf_.find(name);
        return found == indexOf_.end() ? nullptr : &Entry(digests_, found->second);
    }

private:
    // Neither the digests nor the names are copied: this is a reference, and the map's keys are
    // views into the caller's strings. The manifest must outlive the object and stay unchanged
    // meanwhile.
    const Texts& digests_;
    std::unordered_map<std::string_view, std::size_t> indexOf_;
};

// Walks the newer list, so a file that has been dropped from it is not reported. If the current
// digests are a=1 and b=2 and the newer ones a=1, b=3 and c=4, the result gains b, which changed,
// and c, which is new. Files and sizes are appended together to keep them parallel.
void AddChanged(const Digests& current, const Texts& names, const Texts& digests,
                const std::vector<int>& sizes, AppConfigCompareResult& result) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string* const digest = current.Of(names[i]);
        if (digest && *digest == Entry(digests, i)) continue;
        result.files.push_back(names[i]);
        result.sizes.push_back(Entry(sizes, i));
    }
}

Texts FilesUnder(const std::string& folder) {
    Texts files;
    // A folder that does not exist counts as empty, whereas the iterator would throw for it.
    if (!FolderExists(folder)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_directory()) files.push_back(entry.path());
    }
    // Directory iteration has no defined order; sorting makes the checks and their log lines come
    // in the same order on each run.
    std::ranges::sort(files);
    return files;
}

// A file that failed is deleted, so that the next attempt fetches it again instead of taking it
// for done. The others are checked all the same, for the same reason.
bool AllMatch(const Texts& files, std::string_view extension, const Digests& listed) {
    bool allMatch = true;
    for (const std::string& file : files) {
        // Looked up by bare file name, so the subfolder a file lies in makes no difference, and
        // copies of one name in two subfolders are both checked.
        const std::string* const needed = listed.Of(FileNameOf(file));
        if (!needed || !file.ends_with(extension)) continue;
        const std::string actual = CryptographHelper::Md5File(file);
        if (actual == *needed) continue;
        Log::Error(fmt::format("File:{} md5 verify failed, the md5 is {},and needed md5 is {}",
                               FileNameOf(file), actual, *needed));
        std::filesystem::remove(file);
        allMatch = false;
    }
    return allMatch;
}

}  // namespace

void AppConfigABDependsItem::Describe(Class<AppConfigABDependsItem>& c) {
    c.Summary("The dependency list of one bundle in an update manifest.")
        .Constructor<>("an empty list")
        .Field("depend", &AppConfigABDependsItem::depend,
               "0-based places in the manifest's abs of every bundle that must be open with this "
               "one, itself included");
}

void AppConfigABDepends::Describe(Class<AppConfigABDepends>& c) {
    using Manifest = AppConfigABDepends;
    c.Summary(
         "The update manifest: every bundle and script file of one version of the content, with "
         "digests, sizes and dependencies; the five bundle lists run in parallel, and so do the "
         "three script lists.")
        .Constructor<>("an empty manifest")
        .Field("abs", &Manifest::abs,
               "the bundle files by stored name: the scrambled base name followed by \".ab\"")
        .Field("md5", &Manifest::md5,
               "per bundle, the digest that two manifests are compared by; a change means fetch it")
        .Field("md5ForCheck", &Manifest::md5ForCheck,
               "per bundle, the lower-case hexadecimal MD5 of its file, which a download is "
               "checked against")
        .Field("sizes", &Manifest::sizes, "per bundle, its file's size in bytes")
        .Field("info", &Manifest::info, "per bundle, the bundles it needs")
        .Field("luas", &Manifest::luas,
               "the script files by stored name: the scrambled module name followed by "
               "\".bytes\"")
        .Field("luaMd5s", &Manifest::luaMd5s,
               "per script file, the lower-case hexadecimal MD5 of its bytes, both compared and "
               "checked against")
        .Field("luaSizes", &Manifest::luaSizes, "per script file, its size in bytes");
}

// Scripts join these names to folders, and the manifest comes from a server.
void AppConfigABDepends::Validate() const {
    for (const Texts* names : {&abs, &luas}) {
        for (const std::string& name : *names) {
            if (!IsPlainFileName(name)) throw Error("\"" + name + "\" is not a plain file name");
        }
    }
    // With three bundles, 0 to 2 pass while -1 and 3 fail. std::ssize keeps the comparison signed;
    // against an unsigned size, the check would depend on how -1 converts.
    const auto isListed = [this](int index) { return index >= 0 && index < std::ssize(abs); };
    for (const auto& item : info) {
        // Null items are refused as well, because ABDependManager::Init dereferences every item
        // without a test of its own.
        if (!item || !std::ranges::all_of(item->depend, isListed)) {
            throw Error("a bundle depends on one that the manifest does not list");
        }
    }
}

void AppConfigCompareResult::Describe(Class<AppConfigCompareResult>& c) {
    c.Summary("What must be fetched to go from one configuration to another, as Compare says.")
        .Constructor<>("an empty result")
        .Field("files", &AppConfigCompareResult::files,
               "the stored names of the files to fetch: bundles, then scripts, then the "
               "manifest's own bundle")
        .Field("sizes", &AppConfigCompareResult::sizes,
               "the size in bytes of each of files, in the same order; the manifest's bundle "
               "counts as 10000")
        .Field("total", &AppConfigCompareResult::total, "the sum of sizes, in bytes");
}

// The fields instance, configAssetName and channel are static, so what a script assigns to them is
// seen by the C++ code too. Renaming configAssetName, for one, changes which bundle Init,
// VerifyAssets and Compare take for the manifest's.
void AppConfig::Describe(Class<AppConfig>& c) {
    c.Base<Asset>()
        .Summary(
            "The app's configuration \"appconfig\", from its own bundle: the content version, "
            "name lists for the scripts, and the update manifest that content updates go by.")
        .Constructor<>("an empty configuration")
        .Field("instance", &instance,
               "the configuration in use, as Init last read it; nil when it could not be read")
        .Field("configAssetName", &configAssetName,
               "\"appconfig\": the asset's name and the base name of its bundle")
        .Field("channel", &channel, "the release channel once GetChannel has read it; nil before")
        .Field("allMediators", &AppConfig::allMediators, "the names of the windows")
        .Field("allLuaConfig", &AppConfig::allLuaConfig, "the names of the script configurations")
        .Field("allSpines", &AppConfig::allSpines, "the names of the skeleton animations")
        .Field("depends", &AppConfig::depends,
               "the update manifest; without one, Compare raises an error")
        .Field("version", &AppConfig::version,
               "the dotted content version; start-up empties the downloaded content and restarts "
               "when its last part is below the app version's, or the parts before it differ")
        .Static("Init", &Init,
                "reads instance again, the downloaded copy first, then the shipped one; when "
                "neither reads it logs an error and leaves instance nil")
        .Static("GetChannel", &GetChannel,
                "the release channel from \"channel\" in the shipped data folder's \"ver.txt\", "
                "kept once read; \"default\" without the key, nil (and read again) when it is no "
                "text; an error if the file is missing or holds no object")
        .Static("VerifyAssets", &VerifyAssets,
                "whether the bundles and script files under a folder and its subfolders match the "
                "MD5s of the one manifest bundle among them (false without exactly one); unlisted "
                "files are ignored, and each file that fails is logged and deleted, as is a "
                "manifest that does not read, so that it is fetched again")
        .Method("Compare", &AppConfig::Compare,
                "what must be fetched to come from this configuration to a newer one: each bundle "
                "and script of the other that is new or whose digest differs, with the other's "
                "size, and always the manifest's own bundle");
}

void AppConfig::Init() {
    // The old configuration is replaced even when the read gives null; it is not kept as a
    // fallback, and Current throws from then on.
    instance = Loader::BlockLoadAsset<AppConfig>(configAssetName);
    if (!instance) {
        ExceptionHandler::HandleWorseException(
            "Can not read app config, app can not run any more!");
    }
}

AppConfig& AppConfig::Current() {
    if (!instance) throw Error("there is no app configuration");
    return *instance;
}

// The reference points into depends, so it is good only while that object is neither replaced nor
// released.
const AppConfigABDepends& AppConfig::Manifest() const {
    if (!depends) throw Error("the configuration has no manifest");
    return *depends;
}

std::optional<std::string> AppConfig::GetChannel() {
    if (channel) return channel;
    const std::string path = App::shippedFolder + "/ver.txt";
    const std::optional<std::string> text = Loader::BlockLoadText(path);
    // A missing file becomes a null Json, which is no object, so it ends in the same Error as a
    // file of the wrong shape.
    const Json file = text ? ParseJson(*text) : Json();
    if (!file.is_object()) throw Error(path + " is missing or holds no object");
    const Json value = file.value("channel", Json("default"));
    // Only text is cached. An object without the key gives "default", which is kept; {"channel":
    // 5} leaves channel empty, so the next call reads the file again.
    if (value.is_string()) channel = value.get<std::string>();
    return channel;
}

bool AppConfig::VerifyAssets(const std::string& path) {
    const Texts files = FilesUnder(path);
    const std::string manifestName = BundleFileName(configAssetName);
    const auto isManifest = [&](const std::string& file) {
        return FileNameOf(file) == manifestName;
    };
    // Without a manifest there is nothing to check against, and with two it would be unclear which
    // one applies. Either way the answer is false and no file is deleted.
    if (std::ranges::count_if(files, isManifest) != 1) return false;

    const std::string& manifestFile = *std::ranges::find_if(files, isManifest);
    // Loaded by its path, so that the folder's own manifest is read and not the copy that is in
    // use.
    const auto config = Loader::BlockLoadAssetWithPath<AppConfig>(manifestFile, configAssetName);
    if (!config) {
        std::filesystem::remove(manifestFile);
        return false;
    }
    const AppConfigABDepends& manifest = config->Manifest();
    // Computed before the return expression on purpose. Joined directly by &&, a failed bundle
    // would skip the script check, and damaged scripts would stay on disk and pass for finished
    // downloads.
    const bool bundlesMatch =
        AllMatch(files, kBundleExtension, Digests(manifest.abs, manifest.md5ForCheck));
    return AllMatch(files, kScriptExtension, Digests(manifest.luas, manifest.luaMd5s)) &&
           bundlesMatch;
}

AppConfigCompareResult AppConfig::Compare(const AppConfig& other) const {
    // Both manifests are fetched before the map is cleared, so a configuration without one raises
    // its Error and leaves the sizes of the previous Compare untouched.
    const AppConfigABDepends& now = Manifest();
    const AppConfigABDepends& next = other.Manifest();
    // Sizes from an earlier comparison must not mix with these. All files of the newer manifest
    // are listed, not just the changed ones.
    ListedSizes().clear();
    ListSizes(next.abs, next.sizes);
    ListSizes(next.luas, next.luaSizes);
    AppConfigCompareResult result;
    // Bundles are compared by md5, while VerifyAssets uses md5ForCheck; the two must not be
    // swapped. Scripts have the single list luaMd5s for both purposes.
    AddChanged(Digests(now.abs, now.md5), next.abs, next.md5, next.sizes, result);
    AddChanged(Digests(now.luas, now.luaMd5s), next.luas, next.luaMd5s, next.luaSizes, result);
    result.files.push_back(BundleFileName(configAssetName));
    result.sizes.push_back(kAssumedManifestSize);
    // One changed bundle of 500 bytes and one script of 20 give 500 + 20 + 10000 = 10520. The sum
    // is 64 bits wide because two files of 1.5 billion bytes already exceed an int.
    for (const int size : result.sizes) result.total += size;
    return result;
}

// Compare puts the assumed 10000 bytes into its result but not into this map, so that guess is not
// taken for the manifest bundle's listed size.
std::optional<std::int64_t> AppConfig::ListedSize(std::string_view file) {
    const auto found = ListedSizes().find(file);
    return found == ListedSizes().end() ? std::nullopt : std::optional(found->second);
}

}  // namespace tarvo

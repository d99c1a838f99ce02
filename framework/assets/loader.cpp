/*
 * Loads assets by name and counts the requests for each, so that many callers share one read and
 * one hold on its bundle. LoadAsset lists an entry, AssetBundleManager opens the bundle, a
 * coroutine reads the asset, and LoadSuc or LoadErr answers those who wait. UnLoadAssetWithName
 * counts down and gives the bundle back with the last release. Group loads skip the entries and
 * hold their bundles directly. While enabled, the loader also supplies atlases to SpriteAtlas.
 */
#include "framework/assets/loader.h"

#include <algorithm>

#include "engine/http/request.h"
#include "engine/reflect/class.h"
#include "engine/scene/background.h"
#include "framework/assets/asset_bundle_path_define.h"
#include "framework/assets/atlas_relative.h"

namespace tarvo {
namespace {

// Without the table no sprite has an atlas, and each is then looked for in a bundle of its own
// name.
std::optional<std::string> AtlasOf(const std::string& name) {
    return AtlasRelative::instance ? AtlasRelative::instance->GetAtlasName(name) : std::nullopt;
}

std::string BundleOf(std::string name) { return name.append(kBundleExtension); }

// `stillOpen` is false if all who held the bundle let go of it meanwhile.
Routine ReadLocked(std::shared_ptr<Bundle> bundle, std::string name, const Type* type,
                   std::shared_ptr<Object>& asset, bool& stillOpen) {
    // `asset` and `stillOpen` refer to variables in the calling coroutine, so this must be awaited
    // there and not started on its own.
    stillOpen = IsAlive(bundle);
    if (!stillOpen) co_return;
    const Ref<AssetBundleManager> manager = AssetBundleManager::Instance();
    // The lock is a hold of its own: a release that comes during the read can not close the bundle
    // under it. Unlocking then closes the bundle if no other holder is left.
    manager->LockAB(BundleOf(name));
    co_await bundle->LoadAsync(name, type, asset);
    stillOpen = manager->UnLockAB(BundleOf(name));
}

// Reads one asset after another; names and bundles are parallel. They are taken by value because
// the coroutine outlives the call that starts it. If a bundle was closed meanwhile, its holders
// have let go and neither callback runs.
Routine ReadGroup(std::vector<std::string> names, std::vector<std::shared_ptr<Bundle>> bundles,
                  Action<Loader::Assets> comp, Action<> error) {
    Loader::Assets assets(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        bool stillOpen = false;
        co_await ReadLocked(bundles[i], names[i], nullptr, assets[i], stillOpen);
        if (!stillOpen) co_return;
        if (!assets[i]) co_return error();
    }
    comp(assets);
}

}  // namespace

// The state of one asset name from its first request to its last release. Coroutines and callbacks
// share ownership of it, so it can outlive its place in assetMap; a refCount of 0 then tells them
// that nobody wants the result.
struct Loader::AssetCache {
    struct Waiter {
        Loaded comp;
        Action<> error;
    };

    std::string name;
    // Looked up once, when the entry is made, so that the release goes to the same bundle as the
    // load.
    std::optional<std::string> atlas;
    std::shared_ptr<Object> asset;
    int refCount = 1;
    // Tells a finished load from a running one. `asset` can not, since it is also null when an
    // atlas lacks the sprite.
    bool isFinish = false;
    // From the moment its bundle has opened. A release that comes earlier is made up for then: the
    // bundle manager could not tell whose request it cancels, and sprites share their bundles.
    bool holdsBundle = false;
    std::vector<Waiter> waiting;

    // A sprite "sword" in the atlas "Items" gives "Items.ab"; with no atlas it gives "sword.ab".
    std::string BundleFile() const { return BundleOf(atlas.value_or(name)); }
};

void Loader::Describe(Class<Loader>& c) {
    c.Base<Component>()
        .Summary(
            "Loads assets by name from their bundles and counts each request until it is "
            "released; a sprite comes from its atlas's bundle, or from the web when its name is an "
            "http or https address.")
        .StaticProperty("instance", &Instance,
                        "the loader, made on first use and again after a restart")
        .Static("LoadAsset", &LoadAsset,
                "loads (name, success, error, type): success gets the asset (a template inactive, "
                "a sprite its atlas lacks as nil), at once if it is loaded already, and error runs "
                "with nothing; each call counts until a release; type is a class such as Sprite. "
                "An http or https address is fetched from the web as a sprite only when type is "
                "Engine.Sprite; with any other type, or none, it is looked for as the name of an "
                "asset in the bundles, and fails")
        .Static("LoadAssetGroup", &LoadAssetGroup,
                "loads (names, success, error) each from the bundle of its own name, past the "
                "atlases and the counts; success gets the assets in order, error runs if one "
                "fails; each holds its bundle until UnLoadAssetWithName of its name")
        .Static("LoadAssetBundle", &LoadAssetBundle,
                "opens (file name, success, error) with the bundles it needs, the name unscrambled "
                "with its extension (\"ui.ab\"); success gets its ABCache once all are open; held "
                "until UnLoadAssetBundle")
        .Static("LoadAssetBundleGroup", &LoadAssetBundleGroup,
                "opens (file names, success, error) as LoadAssetBundle does; after the last has "
                "reported, success gets the ABCaches in order, or error runs once if any failed")
        .Static("UnLoadAsset", &UnLoadAsset,
                "releases one count of an asset that LoadAsset gave, by its name (a template by "
                "the name it was loaded under, a component by its object's); an error for what is "
                "no asset")
        .Static("UnLoadAssetWithName", &UnLoadAssetWithName,
                "releases one count of an asset by name, and with the last its bundle; a name "
                "that is not loaded still releases its bundle once")
        .Static("UnLoadAssetBundle", &UnLoadAssetBundle,
                "releases one hold on a bundle by file name, as LoadAssetBundle took it; it closes "
                "in a late update when nothing holds it")
        .Static("BlockLoadText", &BlockLoadText,
                "reads a file's text before it returns (a path holding \"://\" through a web "
                "request that stops the frame); nil if it is missing or the request fails")
        .Static("BlockLoadBytes", &BlockLoadBytes,
                "reads a file's bytes before it returns (a path holding \"://\" through a web "
                "request that stops the frame); nil if the request fails, an error if a file is "
                "missing")
        .Static("BlockLoadTexture", &BlockLoadTexture,
                "reads a PNG or JPEG file into a new texture before it returns (a path holding "
                "\"://\" as BlockLoadText does); nil if it is missing or the request fails, and "
                "bytes that are no whole picture give a texture of one pixel, with the decoder's "
                "reason in the log");
}

// A name that is listed already only raises the count, and then `type` is not looked at: the first
// request has settled it. For a finished asset `comp` runs before this returns, so callers must be
// ready for that.
void Loader::LoadAsset(const std::string& name, Loaded comp, Action<> error, const Type* type) {
    auto& assetMap = Instance().assetMap;
    if (const auto known = assetMap.find(name); known != assetMap.end()) {
        AssetCache& entry = *known->second;
        ++entry.refCount;
        if (entry.isFinish) return comp(entry.asset);
        entry.waiting.push_back({std::move(comp), std::move(error)});
        return;
    }

    const Entry entry = std::make_shared<AssetCache>(AssetCache{name, AtlasOf(name)});
    entry->waiting.push_back({std::move(comp), std::move(error)});
    // Listed, with its waiter, before the load starts: a further request then joins it, and
    // LoadErr can find it even if the load ends within the calls below.
    assetMap.emplace(name, entry);
    try {
        if (type == &TypeOf<Sprite>() && IsHttp(name)) {
            YieldHelper::StartYield(FetchSprite(entry));
        } else {
            LoadFromBundle(entry, type);
        }
    } catch (const Error&) {
        // An entry left behind here would collect waiters for a load that never started. The
        // caller gets the exception instead of the error callback.
        assetMap.erase(name);
        throw;
    }
}

void Loader::LoadFromBundle(const Entry& entry, const Type* type) {
    const auto opened = [entry, type](const std::shared_ptr<ABCache>& cache) {
        // Everybody released the asset while the bundle was opening. UnLoadAssetWithName left the
        // bundle alone then, as holdsBundle was false, so the hold that has just arrived is given
        // back here.
        if (entry->refCount == 0) return UnLoadAssetBundle(entry->BundleFile());
        // Set before the read starts, so that a release during the read gives the bundle back.
        entry->holdsBundle = true;
        YieldHelper::StartYield(ReadAsset(entry, cache->ab, type));
    };
    // The manager has already released the bundle of a request that fails, so LoadErr has none to
    // give back.
    LoadAssetBundle(entry->BundleFile(), opened, [entry] { LoadErr(entry); });
}

Routine Loader::ReadAsset(Entry entry, std::shared_ptr<Bundle> bundle, const Type* type) {
    const std::string name = entry->atlas.value_or(entry->name);
    // For a sprite with an atlas, the atlas is what the bundle stores, whatever type the caller
    // named: "sword" in "Items" reads "Items" as a SpriteAtlas and then takes "sword" out of it.
    // The cast below relies on this type.
    if (entry->atlas) type = &TypeOf<SpriteAtlas>();
    std::shared_ptr<Object> asset;
    bool stillOpen = false;
    co_await ReadLocked(bundle, name, type, asset, stillOpen);
    if (!stillOpen) co_return;
    if (!asset) co_return LoadErr(entry);

    // A sprite that the atlas lacks becomes null and still counts as a success.
    if (entry->atlas) asset = static_cast<SpriteAtlas&>(*asset).GetSprite(entry->name);
    if (auto* objectTemplate = dynamic_cast<SceneObject*>(asset.get()))
        objectTemplate->SetActive(false);
    LoadSuc(asset, entry);
}

// Keeps the entry by value, since a release may take it out of assetMap during the waits.
// holdsBundle stays false, so that release has no bundle to close.
Routine Loader::FetchSprite(Entry entry) {
    const HttpOptions options{.url = entry->name};
    HttpRequest request(options);
    co_await request.Finish();
    Background<Picture> decoding([response = request.Take(), address = entry->name] {
        // A failed request is thrown here as well, so that it comes out of decoding.Take()
        // together with decoding failures and both end in the one LoadErr.
        if (!response.error.empty()) throw Error(response.error);
        return NamingFailure(address, [&] { return DecodePicture(response.body); });
    });
    co_await decoding.Finish();

    std::shared_ptr<Texture> texture;
    if (!Succeeds([&] { texture = std::make_shared<Texture>(decoding.Take()); })) {
        co_return LoadErr(entry);
    }
    texture->name = entry->name;
    const std::shared_ptr<Sprite> sprite = Sprite::Of(texture);
    // The middle in pixels, not as a fraction: 64 by 32 gives {32, 16}.
    sprite->pivot = {texture->Width() / 2, texture->Height() / 2};
    LoadSuc(sprite, entry);
}

void Loader::LoadSuc(std::shared_ptr<Object> asset, const Entry& entry) {
    // Finished before the callbacks run, so that one which asks for the same name is answered at
    // once instead of joining a list that nobody goes through again. `asset` is a copy of the
    // pointer and stays valid if a callback releases the entry.
    entry->isFinish = true;
    entry->asset = asset;
    for (const auto& waiter : std::exchange(entry->waiting, {}))
        Guarded([&] { waiter.comp(asset); });
}

// The entry goes first, so that an error callback which asks again starts afresh.
void Loader::LoadErr(const Entry& entry) {
    auto& assetMap = Instance().assetMap;
    const auto listed = assetMap.find(entry->name);
    // The name may have been released and asked for again while this load ran. The map then holds
    // a newer entry, which must stay.
    if (listed != assetMap.end() && listed->second == entry) assetMap.erase(listed);
    for (const auto& waiter : std::exchange(entry->waiting, {})) Guarded(waiter.error);
}

void Loader::UnLoadAsset(const Value& asset) {
    if (const auto* named = asset.As<Asset>()) return UnLoadAssetWithName(named->name);
    // A component goes by the name of its object.
    const Component* const component = asset.As<Component>();
    const SceneObject* const objectTemplate =
        component ? &component->GetSceneObject() : asset.As<SceneObject>();
    if (!objectTemplate) throw Error("a " + asset.AsObject().GetType().name + " is not an asset");
    // Instance() would make a new loader just to release something, so a loader that is gone ends
    // the call here.
    if (!SingtonMng::Contains<Loader>()) return;

    // A template's root need not be named as its file is.
    const auto& assetMap = Instance().assetMap;
    // Compares the object itself, which finds the template under the name it was loaded by. For an
    // object that is not a loaded template, such as an instance of one, its own name has to do.
    const auto loaded = std::ranges::find_if(
        assetMap, [&](const auto& entry) { return entry.second->asset.get() == objectTemplate; });
    UnLoadAssetWithName(
        std::string(loaded == assetMap.end() ? objectTemplate->Name() : loaded->first));
}

void Loader::UnLoadAssetWithName(const std::string& assetName) {
    if (!SingtonMng::Contains<Loader>()) return;
    auto& assetMap = Instance().assetMap;
    const auto known = assetMap.find(assetName);
    if (known == assetMap.end()) {
        // LoadAssetGroup makes no entry, so its releases come this way: "Bag", in no atlas, gives
        // back one hold on "Bag.ab". Callers owe one release per request, as a surplus one also
        // ends here and takes a hold that may be another's.
        if (!IsHttp(assetName)) UnLoadAssetBundle(BundleOf(AtlasOf(assetName).value_or(assetName)));
        return;
    }
    if (--known->second->refCount > 0) return;
    // Taken out of the map before the bundle goes, so that the next request starts afresh. If the
    // bundle is still opening, the count of 0 makes LoadFromBundle give it back on arrival.
    const Entry entry = std::move(assetMap.extract(known).mapped());
    if (entry->holdsBundle) UnLoadAssetBundle(entry->BundleFile());
}

void Loader::LoadAssetGroup(std::vector<std::string> names, Action<Assets> comp, Action<> error) {
    std::vector<std::string> files;
    // Worked out before the names are moved into the callback below.
    for (const std::string& name : names) files.push_back(BundleOf(name));
    const auto opened = [names = std::move(names), comp, error](const Bundles& entries) {
        std::vector<std::shared_ptr<Bundle>> bundles;
        // Takes the bundles out now, because ABCache entries are pooled and must not be kept past
        // the release of their bundle.
        for (const auto& entry : entries) bundles.push_back(entry->ab);
        YieldHelper::StartYield(ReadGroup(names, std::move(bundles), comp, error));
    };
    Instance();  // Without the loader, releasing the names would do nothing.
    LoadAssetBundleGroup(files, opened, error);
}

void Loader::LoadAssetBundle(const std::string& abFileName, AssetBundleManager::Complete comp,
                             Action<> error) {
    AssetBundleManager::Instance().LoadAB(abFileName, std::move(comp), std::move(error));
}

void Loader::LoadAssetBundleGroup(const std::vector<std::string>& abFileNames, Action<Bundles> comp,
                                  Action<> error) {
    // With no files nothing would ever report, and neither callback would run.
    if (abFileNames.empty()) return comp({});
    struct Group {
        Bundles entries;
        std::size_t outstanding;
    };
    // Shared by the reports, which may come after this method has returned. The full count is set
    // before the first request, so that a report which comes at once can not end the group early.
    const auto group =
        std::make_shared<Group>(Group{Bundles(abFileNames.size()), abFileNames.size()});
    for (std::size_t i = 0; i < abFileNames.size(); ++i) {
        // Each report fills its own place, so the order of arrival does not matter, and the last
        // one decides. If the second of three fails, the places hold an entry, null and an entry,
        // and error runs once. A bundle that is released while opening reports nothing, and its
        // group then calls neither.
        const auto report = [group, i, comp, error](std::shared_ptr<ABCache> entry) {
            group->entries[i] = std::move(entry);
            if (--group->outstanding > 0) return;
            std::ranges::count(group->entries, nullptr) > 0 ? error() : comp(group->entries);
        };
        LoadAssetBundle(abFileNames[i], report, [report] { report(nullptr); });
    }
}

// LoadAB takes the plain file name but UnLoadAB the stored one, so the name is scrambled here.
void Loader::UnLoadAssetBundle(const std::string& abFileName) {
    if (!SingtonMng::Contains<AssetBundleManager>()) return;
    AssetBundleManager::Instance().UnLoadAB(AssetBundleManager::GetHexABName(abFileName));
}

bool Loader::IsHttp(std::string_view name) {
    return name.starts_with("http://") || name.starts_with("https://");
}

// Goes through LoadAsset, so requests for one atlas share an entry and a read.
void Loader::RequestAtlas(const std::string& tag, SpriteAtlas::Delivery callback) {
    const auto loaded = [callback](const std::shared_ptr<Object>& asset) {
        callback(std::dynamic_pointer_cast<SpriteAtlas>(asset));
    };
    LoadAsset(tag, loaded, nullptr, &TypeOf<SpriteAtlas>());
}

// Requests that are waiting are answered at once, and that needs the registry to know the loader.
void Loader::SingtonInit() { OnEnable(); }

void Loader::OnEnable() {
    // If the registry does not list the loader yet, nothing is set here and the call from
    // SingtonInit does it.
    if (SingtonMng::Contains<Loader>()) Guarded([] { SpriteAtlas::SetProvider(&RequestAtlas); });
}

void Loader::OnDisable() { SpriteAtlas::SetProvider(nullptr); }

void DestroyAutoUnload::Describe(Class<DestroyAutoUnload>& c) {
    c.Base<Component>().Summary(
        "Releases, when its object is destroyed, the asset that the object's first child is named "
        "after.");
}

// The first child must still bear the name its asset was loaded under, as that name alone finds
// the count to lower. Without a child nothing is released.
void DestroyAutoUnload::OnDestroy() {
    if (GetTransform().ChildCount() > 0)
        Loader::UnLoadAssetWithName(GetTransform().GetChild(0).Name());
}

}  // namespace tarvo

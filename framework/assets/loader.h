// Assets by name. Each request counts, and is given back with a release; a bundle closes, with its
// assets, when nothing holds it. A sprite comes from its atlas, or from the web if its name is an
// address. The blocking loads stand apart: they count and cache nothing.
#pragma once

#include <unordered_map>

#include "engine/content/sprite.h"
#include "engine/reflect/value.h"
#include "framework/assets/asset_bundle_manager.h"

namespace tarvo {

class Loader final : public Component, public ISington {
public:
    using Loaded = Action<std::shared_ptr<Object>>;
    using Assets = std::vector<std::shared_ptr<Object>>;
    using Bundles = std::vector<std::shared_ptr<ABCache>>;

    static void Describe(Class<Loader>& c);

    static Loader& Instance() { return SingtonMng::GetMono<Loader>(); }

    // An asset that is there already arrives inside the call. A template arrives inactive; a
    // sprite that its atlas lacks arrives as null.
    static void LoadAsset(const std::string& name, Loaded comp, Action<> error,
                          const Type* type = nullptr);
    static void UnLoadAsset(const Value& asset);
    // A name that is not loaded still releases its bundle once, which a failed read leaves held.
    static void UnLoadAssetWithName(const std::string& assetName);

    // Each from the bundle of its own name, past the cache and the atlases.
    static void LoadAssetGroup(std::vector<std::string> names, Action<Assets> comp, Action<> error);

    static void LoadAssetBundle(const std::string& abFileName, AssetBundleManager::Complete comp,
                                Action<> error);
    // Neither callback comes before every bundle has reported.
    static void LoadAssetBundleGroup(const std::vector<std::string>& abFileNames,
                                     Action<Bundles> comp, Action<> error);
    static void UnLoadAssetBundle(const std::string& abFileName);

    static bool IsHttp(std::string_view name);
    // The engine's late atlas request. The atlas stays loaded.
    static void RequestAtlas(const std::string& tag, SpriteAtlas::Delivery callback);

    // A path that holds "://" is read by a web request, whose failure gives nothing. A missing file
    // gives nothing too, except to the byte load, where it is an Error.
    static std::optional<std::string> BlockLoadText(const std::string& path);
    static std::optional<Bytes> BlockLoadBytes(const std::string& path);
    static std::shared_ptr<Texture> BlockLoadTexture(const std::string& path);

    // From the first copy of the asset's own bundle that opens. It must need no other bundle.
    template <class T>
    static std::shared_ptr<T> BlockLoadAsset(const std::string& assetName) {
        return std::static_pointer_cast<T>(BlockLoad(assetName, TypeOf<T>()));
    }

    template <class T>
    static std::shared_ptr<T> BlockLoadAssetWithPath(const std::string& path,
                                                     const std::string& assetName) {
        return std::static_pointer_cast<T>(BlockLoad(path, assetName, TypeOf<T>()));
    }

    void SingtonInit() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { assetMap.clear(); }

private:
    struct AssetCache;
    using Entry = std::shared_ptr<AssetCache>;

    static std::shared_ptr<Object> BlockLoad(const std::string& assetName, const Type& type);
    static std::shared_ptr<Object> BlockLoad(const std::string& path, const std::string& assetName,
                                             const Type& type);

    static void LoadFromBundle(const Entry& entry, const Type* type);
    static Routine ReadAsset(Entry entry, std::shared_ptr<Bundle> bundle, const Type* type);
    static Routine FetchSprite(Entry entry);
    static void LoadSuc(std::shared_ptr<Object> asset, const Entry& entry);
    static void LoadErr(const Entry& entry);

    std::unordered_map<std::string, Entry> assetMap;
};

// When its object is destroyed, releases the asset that the object's first child is named after.
class DestroyAutoUnload final : public Component {
public:
    static void Describe(Class<DestroyAutoUnload>& c);

    void OnDestroy() override;
};

}  // namespace tarvo

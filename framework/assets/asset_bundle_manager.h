// Opens bundles together with those that they depend on, counts who holds each, merges requests for
// one that is on its way, and closes in its late update those that nobody holds any more.
#pragma once

#include <deque>
#include <unordered_map>

#include "engine/content/bundle.h"
#include "framework/assets/ab_depend_manager.h"
#include "framework/core/sington_mng.h"

namespace tarvo {

// One bundle that is open or opening. Entries are pooled: let go of one when releasing its bundle.
struct ABCache : Object {
    static void Describe(Class<ABCache>& c);

    // As stored.
    std::string abName;
    // Null until it is open, and if it could not be opened.
    std::shared_ptr<Bundle> ab;
    int refCount = 0;
    // The attempt to open it has ended.
    bool finish = false;
    // Empty for a bundle that was only ever asked for as another's dependency.
    std::vector<std::string> depends;
    // Each is told whether the bundle opened.
    std::vector<Action<bool>> waiting;
    // Releases that came while it was opening.
    int markDispose = 0;
};

class AssetBundleManager final : public Component, public ISington {
public:
    using Complete = Action<std::shared_ptr<ABCache>>;

    static void Describe(Class<AssetBundleManager>& c);

    static AssetBundleManager& Instance() { return SingtonMng::GetMono<AssetBundleManager>(); }

    // "folder/Bag.ab" is stored as the scrambled "Bag" followed by ".ab".
    static std::string GetHexABName(std::string_view fileName);

    // A request that fails has released its bundle. One that is released while its bundle is
    // opening gets neither callback.
    void LoadAB(const std::string& abFileName, Complete complete, Action<> error);
    // By stored name. A bundle's dependencies are released once, when it closes.
    void UnLoadAB(const std::string& abName);

    // These hold a bundle, by file name, while an asset is read from it. Unlocking closes it at
    // once if nobody else holds it, and tells whether it is still open.
    void LockAB(const std::string& fileName);
    bool UnLockAB(const std::string& fileName);

    void SingtonInit() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    int maxLoaderNum = 15;

private:
    struct Request;

    Routine LoadingPass();
    Routine OpenBundle(std::shared_ptr<ABCache> ticket);
    void Report(Request& request, bool opened);
    void CheckUnload(const std::string& name);
    ABCache* Find(const std::string& name) const;

    std::unordered_map<std::string, std::shared_ptr<ABCache>> abMap;
    bool isLoadingThreadWorking = false;
    int currentLoaderNum = 0;
    std::deque<std::shared_ptr<ABCache>> loadingQueue;
    std::optional<ABDependManager> abdm;
    std::vector<std::string> unloadQueue;
};

}  // namespace tarvo

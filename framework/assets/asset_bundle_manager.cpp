/*
 * Opens bundles together with their dependencies and shares each open bundle between requests by
 * counting holds. LoadAB queues one ticket per needed bundle; LoadingPass takes tickets off the
 * queue and OpenBundle opens the bundle or joins an entry that exists. Every answer goes to
 * Report, which completes the request after the last one. UnLoadAB gives a hold back, and
 * OnLateUpdate closes what is no longer held. The map abMap is the shared state, keyed by stored
 * name.
 */
#include "framework/assets/asset_bundle_manager.h"

#include <fmt/core.h>

#include "engine/base/files.h"
#include "engine/base/near_names.h"
#include "engine/base/scope_exit.h"
#include "engine/reflect/class.h"
#include "framework/assets/app_config.h"
#include "framework/assets/asset_bundle_path_define.h"
#include "framework/assets/atlas_relative.h"
#include "framework/core/exception_handler.h"
#include "framework/core/object_pools.h"
#include "framework/core/script_place.h"
#include "framework/core/tarvo_alg.h"

namespace tarvo {
namespace {

// For example, "ui/main.ab" gives "main"; a name without a dot is returned whole. The result is a
// view into the argument.
std::string_view BaseNameOf(std::string_view path) {
    const std::string_view name = FileNameOf(path);
    return name.substr(0, name.rfind('.'));
}

// The line that follows the one with the stored name: what a script programmer knows the asset by,
// and where it was asked for.
std::string MissingAssetLine(std::string_view abFileName) {
    std::vector<std::string> known;
    for (const std::string& stored : AppConfig::Current().Manifest().abs) {
        try {
            known.push_back(TarvoALG::DecodeHexString(BaseNameOf(stored)));
        } catch (const Error&) {
            // Scrambled with another key than the one in use: no name to offer.
        }
    }
    if (AtlasRelative::instance) {
        known.insert(known.end(), AtlasRelative::instance->sprites.begin(),
                     AtlasRelative::instance->sprites.end());
    }
    const std::string_view name = abFileName.substr(0, abFileName.rfind('.'));
    const std::string place = CallingScriptPlace();
    return fmt::format("\"{}\" is no asset of the app{}{}", name,
                       place.empty() ? "" : ", asked for at " + place, DidYouMean(name, known));
}

// The entry is wiped in place, so anyone who still has a pointer to it sees an empty one, and the
// pool keeps neither callbacks nor a bundle alive.
void Recycle(std::shared_ptr<ABCache> entry) {
    *entry = ABCache();
    SuperObjectPool::Push(std::move(entry));
}

void Tell(ABCache& entry, bool opened) {
    // The list is emptied before the first call, so no waiter is told twice, and one that is added
    // during the calls lands in a fresh list.
    for (const Action<bool>& waiter : std::exchange(entry.waiting, {}))
        Guarded([&] { waiter(opened); });
}

}  // namespace

struct AssetBundleManager::Request {
    std::string key;
    Complete complete;
    Action<> error;
    // Counts the answers still due, the requested bundle's own among them.
    std::size_t outstanding;
    bool isError = false;
};

void ABCache::Describe(Class<ABCache>& c) {
    c.Summary("One asset bundle as the bundle manager holds it; bundle loads hand it out.")
        .Field("abName", &ABCache::abName, kReadOnly,
               "the stored file name: the scrambled base name and its extension")
        .Field("ab", &ABCache::ab, kReadOnly,
               "the opened bundle; nil until it opens, or if it failed to")
        .Field("refCount", &ABCache::refCount, kReadOnly,
               "how many hold the bundle; it closes in a late update when none does");
}

void AssetBundleManager::Describe(Class<AssetBundleManager>& c) {
    c.Base<Component>().Summary(
        "Opens asset bundles with the bundles they need, at most 15 at a time, merges requests "
        "for one bundle, and closes each in a late update once nothing holds it; scripts reach "
        "it through Loader.");
}

std::string AssetBundleManager::GetHexABName(std::string_view fileName) {
    const std::string_view base = BaseNameOf(fileName);
    // The base is a prefix of the file name, so the rest is the extension: for "ui/main.ab" it
    // encodes "main" and appends ".ab". The folder is dropped.
    return TarvoALG::EncodeHexString(base).append(FileNameOf(fileName).substr(base.size()));
}

void AssetBundleManager::SingtonInit() { SuperObjectPool::Create<ABCache>(&Object::Make<ABCache>); }

void AssetBundleManager::LoadAB(const std::string& abFileName, Complete complete, Action<> error) {
    if (!abdm) {
        // Built in a local and moved in once Init has succeeded, so an Error leaves abdm empty and
        // the next request tries again.
        ABDependManager index;
        index.Init();
        abdm = std::move(index);
    }
    const std::string key = GetHexABName(abFileName);
    if (!abdm->Contains(key)) {
        ExceptionHandler::HandleNormalException(fmt::format(
            "{}:{} does not exists in the filelist,please check!", key, BaseNameOf(abFileName)));
        // A hint, not a second failure: every error line becomes a crash report of its own.
        Log::Warning(MissingAssetLine(abFileName));
        return error();
    }

    const std::vector<std::string>& depends = *abdm->GetDepends(key);
    const auto request = std::make_shared<Request>(
        Request{key, std::move(complete), std::move(error), depends.size()});
    const Action<bool> report = [this, request](bool opened) { Report(*request, opened); };
    for (const std::string& name : depends) {
        // If the bundle has an entry, the new one is only its place in the queue.
        const auto ticket = loadingQueue.emplace_back(SuperObjectPool::Get<ABCache>());
        ticket->abName = name;
        ticket->refCount = 1;
        ticket->waiting.push_back(report);
        // A new ticket becomes the entry itself with its count of 1; otherwise the existing entry
        // gains a hold. Two requests for one bundle thus make two tickets and one entry with a
        // count of 2.
        if (const auto [entry, added] = abMap.emplace(name, ticket); !added)
            ++entry->second->refCount;
    }
    // The entry is sure to exist, because the dependency list contains the bundle's own name.
    abMap[key]->depends = depends;
    // A pass that is already running picks up the new tickets from the queue.
    if (!isLoadingThreadWorking) StartRoutine(LoadingPass());
}

Routine AssetBundleManager::LoadingPass() {
    isLoadingThreadWorking = true;
    // The flag is cleared however the routine ends; if it stayed set, LoadAB would not start
    // another pass.
    const ScopeExit stopped([this] { isLoadingThreadWorking = false; });
    while (!loadingQueue.empty()) {
        if (currentLoaderNum >= maxLoaderNum) {
            co_await EndOfFrame{};
            continue;
        }
        std::shared_ptr<ABCache> ticket = std::move(loadingQueue.front());
        loadingQueue.pop_front();
        StartRoutine(OpenBundle(std::move(ticket)));
    }
}

Routine AssetBundleManager::OpenBundle(std::shared_ptr<ABCache> ticket) {
    // Usually finds the entry that LoadAB made. If that one has been closed since, the ticket
    // takes its place.
    const std::shared_ptr<ABCache> cache = abMap.emplace(ticket->abName, ticket).first->second;
    if (cache != ticket) {
        if (cache->finish) {
            // Callers may count on an answer never coming inside their call.
            const bool opened = cache->ab != nullptr;
            // The result was read before this wait, because by the next frame the entry may have
            // been closed and wiped.
            co_await EndOfFrame{};
            Tell(*ticket, opened);
        } else {
            // The bundle is still opening, so these waiters join its list and are told along with
            // the others.
            cache->waiting.insert(cache->waiting.end(), ticket->waiting.begin(),
                                  ticket->waiting.end());
        }
        Recycle(std::move(ticket));
        co_return;
    }

    ++currentLoaderNum;
    // The slot is held until the routine ends, so the waiters told at the end still run while it
    // counts as taken.
    const ScopeExit slotFreed([this] { --currentLoaderNum; });
    const std::vector<std::string> copies = AssetBundlePathDefine::CopiesOf(cache->abName);
    // Copies are tried in the given order and the first that opens wins; those that failed before
    // it are reported one by one.
    for (const std::string& path : copies) {
        co_await Bundle::OpenAsync(path, cache->ab);
        if (cache->ab) break;
        AssetBundlePathDefine::ReportUnopened(path);
    }
    if (!cache->ab) {
        ExceptionHandler::HandleNormalException(
            cache->abName + " can't be loaded and the complete event will not be dispatched!");
    }
    // Set for a failed bundle too, and before the waiters are told, because Report ignores a
    // request whose entry is unfinished.
    cache->finish = true;
    Tell(*cache, cache->ab != nullptr);
}

void AssetBundleManager::Report(Request& request, bool opened) {
    request.isError |= !opened;
    // A bundle with two dependencies starts at 3, so the first two answers merely record a failure
    // and the third decides.
    if (--request.outstanding > 0) return;
    ABCache* const entry = Find(request.key);
    // It was released, and closed, while its dependencies were still opening.
    if (!entry || !entry->finish) return;

    // A release that arrived during opening uses up one request, which then does not complete.
    if (entry->markDispose > 0) {
        --entry->markDispose;
        if (!opened) Guarded(request.error);
    } else if (request.isError) {
        Guarded(request.error);
    } else {
        // Returns with the hold still in place: it now belongs to the caller, who gives it back
        // through UnLoadAB. The branches above fall through and release it here.
        return request.complete(entry->Share<ABCache>());
    }
    UnLoadAB(request.key);
}

void AssetBundleManager::UnLoadAB(const std::string& abName) {
    ABCache* const entry = Find(abName);
    if (!entry) return;
    if (!entry->finish) {
        ++entry->markDispose;
        return;
    }
    --entry->refCount;
    // Closing waits for the late update, so a bundle requested again in the meantime stays open:
    // its count goes from 1 to 0 and back to 1, and CheckUnload leaves it alone.
    unloadQueue.push_back(abName);
}

// By index, because a bundle that closes releases its dependencies.
void AssetBundleManager::OnLateUpdate() {
    // The name is passed as a copy, since CheckUnload may append to this queue while it is still
    // using it.
    for (std::size_t i = 0; i < unloadQueue.size(); ++i) CheckUnload(std::string(unloadQueue[i]));
    unloadQueue.clear();
}

void AssetBundleManager::CheckUnload(const std::string& name) {
    const ABCache* const entry = Find(name);
    // A name can be queued more than once; after the first closes the bundle, the later ones find
    // no entry and do nothing.
    if (!entry || entry->refCount > 0) return;
    if (entry->refCount < 0) {
        return ExceptionHandler::HandleImpossible(
            fmt::format("AssetBundle UnLoad AB refcout {} {}", name, entry->refCount));
    }
    // The entry leaves the map before its bundle closes, so no lookup from here on can find it.
    std::shared_ptr<ABCache> closing = std::move(abMap.extract(name).mapped());
    if (closing->ab) closing->ab->Close(true);
    for (const std::string& dependency : closing->depends) {
        if (dependency != name) UnLoadAB(dependency);
    }
    Recycle(std::move(closing));
}

void AssetBundleManager::LockAB(const std::string& fileName) {
    ABCache* const entry = Find(GetHexABName(fileName));
    if (!entry) throw Error(fileName + " is not open");
    ++entry->refCount;
}

bool AssetBundleManager::UnLockAB(const std::string& fileName) {
    const std::string name = GetHexABName(fileName);
    if (ABCache* const entry = Find(name)) --entry->refCount;
    // Unlike UnLoadAB, this closes an unheld bundle at once. The result is true while the bundle
    // still has an entry.
    CheckUnload(name);
    return Find(name) != nullptr;
}

void AssetBundleManager::OnDestroy() {
    // The map is emptied first, and wiping the entries drops their waiters without calling them,
    // so no load callback is answered from here.
    for (const auto& [name, entry] : std::exchange(abMap, {})) {
        if (entry->ab) entry->ab->Close(true);
        *entry = ABCache();
    }
    for (const auto& ticket : std::exchange(loadingQueue, {})) *ticket = ABCache();
}

// The pointer is borrowed from the map and must not be kept beyond the entry's removal.
ABCache* AssetBundleManager::Find(const std::string& name) const {
    const auto found = abMap.find(name);
    return found == abMap.end() ? nullptr : found->second.get();
}

}  // namespace tarvo

/*
 * Turns the manifest's index-based dependency lists into lists of stored names, which the bundle
 * manager looks up by bundle. Init fills a fresh object, since running it again on the same
 * manifest would report its names as duplicates.
 */
#include "framework/assets/ab_depend_manager.h"

#include <fmt/core.h>

#include "framework/assets/app_config.h"
#include "framework/core/exception_handler.h"
#include "framework/core/quick_acess_utils.h"
#include "framework/core/tarvo_alg.h"

namespace tarvo {

void ABDependManager::Init() {
    const AppConfigABDepends& manifest = AppConfig::Current().Manifest();
    // The unchecked indexing and the dereference of info items below rely on this check.
    manifest.Validate();
    for (std::size_t i = 0; i < manifest.abs.size(); ++i) {
        const std::string& name = manifest.abs[i];
        if (!indexMap_.emplace(name, i).second)
            throw Error("the manifest lists " + name + " twice");
        std::vector<std::string>& depends = info_.emplace_back();
        // A manifest whose info list is shorter than abs is accepted: the bundles beyond its end
        // depend on themselves alone.
        if (i < manifest.info.size()) {
            for (const int index : manifest.info[i]->depend) {
                QuickAcessUtils::UnRepeatListAdd(depends, manifest.abs[index]);
            }
        }
        QuickAcessUtils::UnRepeatListAdd(depends, name);
    }
}

const std::vector<std::string>* ABDependManager::GetDepends(const std::string& key) const {
    if (const auto found = indexMap_.find(key); found != indexMap_.end())
        return &info_[found->second];
    ExceptionHandler::HandleImpossible(
        fmt::format("{} not found in the ab filelist,the asset name is {}", key, AssetNameOf(key)));
    return nullptr;
}

std::string ABDependManager::AssetNameOf(const std::string& key) {
    // For example, "abc.ab" gives "abc"; a key without a dot is kept whole.
    const std::string scrambled = key.substr(0, key.rfind('.'));
    try {
        return TarvoALG::DecodeHexString(scrambled);
    } catch (const Error&) {
        return scrambled;
    }
}

}  // namespace tarvo

/*
 * Gathers the asset types into one TypeList, so that a caller gets them with a single call; a type
 * left out of TypesOf is not in the list.
 */
#include "framework/assets/types.h"

#include "engine/reflect/class.h"
#include "framework/assets/app_config.h"
#include "framework/assets/asset_bundle_path_define.h"
#include "framework/assets/atlas_relative.h"
#include "framework/assets/loader.h"

namespace tarvo {

TypeList AssetTypes() {
    return TypesOf<AssetBundlePathDefine, AppConfig, AppConfigABDepends, AppConfigABDependsItem,
                   AppConfigCompareResult, AtlasRelative, ABCache, AssetBundleManager, Loader,
                   DestroyAutoUnload>();
}

}  // namespace tarvo

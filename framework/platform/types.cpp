#include "framework/platform/types.h"

#include "engine/reflect/class.h"
#include "framework/platform/korvane_sdk.h"
#include "framework/platform/korvane_sdk_auto_init.h"
#include "framework/platform/native_extension.h"

namespace tarvo {

TypeList PlatformTypes() {
    return TypesOf<NativeExtensionBase, NativeExtension, NativeExtensionPlugin, LoginResultData,
                   KorvaneSDK, KorvaneSDKAutoInit>();
}

}  // namespace tarvo

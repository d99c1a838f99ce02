/*
 * Reads files, pictures and single assets before returning, for callers that can not wait for a
 * callback. A path with "://" goes through a web request and another through the file system. The
 * two BlockLoad methods open a bundle themselves, take one asset and close it again, past
 * AssetBundleManager and its counts, so there is nothing to release and dependencies are not
 * opened.
 */
#include "engine/base/files.h"
#include "engine/http/request.h"
#include "framework/assets/asset_bundle_path_define.h"
#include "framework/assets/loader.h"

namespace tarvo {
namespace {

bool IsAddress(std::string_view path) { return path.find("://") != std::string_view::npos; }

HttpResponse Fetch(const std::string& address) {
    return HttpFetch({.url = address, .allowFile = true});
}

// The asset is used after the close, so the bundle must be closed in the way that leaves loaded
// assets alone. A null asset closes it too.
std::shared_ptr<Object> TakeFrom(Bundle& bundle, const std::string& assetName, const Type& type) {
    std::shared_ptr<Object> asset = bundle.Load(assetName, &type);
    bundle.Close(false);
    return asset;
}

}  // namespace

std::optional<Bytes> Loader::BlockLoadBytes(const std::string& path) {
    if (!IsAddress(path)) return ReadFile(path);
    HttpResponse response = Fetch(path);
    if (response.error.empty()) return std::move(response.body);
    Log::Error(response.error);
    return std::nullopt;
}

std::optional<std::string> Loader::BlockLoadText(const std::string& path) {
    // Checked first because ReadFile raises an error for a missing file, where this method
    // promises an empty result.
    if (!IsAddress(path) && !FileExists(path)) return std::nullopt;
    const std::optional<Bytes> bytes = BlockLoadBytes(path);
    return bytes ? std::optional(DecodeText(*bytes)) : std::nullopt;
}

// Bytes that are no picture still give a texture, of one pixel.
std::shared_ptr<Texture> Loader::BlockLoadTexture(const std::string& path) {
    if (!IsAddress(path) && !FileExists(path)) return nullptr;
    // A local file is wrapped as a response without an error, so both sources share the steps
    // below.
    const HttpResponse file = IsAddress(path) ? Fetch(path) : HttpResponse{.body = ReadFile(path)};
    if (!file.error.empty()) return nullptr;
    try {
        return std::make_shared<Texture>(DecodePicture(file.body));
    } catch (const Error& failure) {
        Log::Warning(path + ": " + failure.what());
        return std::make_shared<Texture>(Picture(1, 1));
    }
}

std::shared_ptr<Object> Loader::BlockLoad(const std::string& assetName, const Type& type) {
    for (const std::string& path : AssetBundlePathDefine::CopiesOf(BundleFileName(assetName))) {
        // The first copy that opens decides, even if the asset is not in it; later copies stand in
        // only for one that does not open.
        if (const auto bundle = Bundle::Open(path)) return TakeFrom(*bundle, assetName, type);
        AssetBundlePathDefine::ReportUnopened(path);
    }
    return nullptr;
}

std::shared_ptr<Object> Loader::BlockLoad(const std::string& path, const std::string& assetName,
                                          const Type& type) {
    const auto bundle = FileExists(path) ? Bundle::Open(path) : nullptr;
    return bundle ? TakeFrom(*bundle, assetName, type) : nullptr;
}

}  // namespace tarvo

#include "engine/content/asset.h"

#include "engine/base/files.h"
#include "engine/reflect/class.h"

namespace tarvo::engine {

void Asset::Describe(Class<Asset>& c) { c.Field("name", &Asset::name, kNotAuthored); }

void Asset::Destroy() {
    if (IsDestroyed()) return;
    MarkDestroyed();
    OnDestroy();
}

std::string Asset::ToString() const { return name + " (" + GetType().name + ")"; }

void TextAsset::Describe(Class<TextAsset>& c) {
    c.Base<Asset>()
        .Field("bytes", &TextAsset::bytes, kNotAuthored | kReadOnly)
        .Property("text", &TextAsset::Text);
}

std::string TextAsset::Text() const { return DecodeText(bytes); }

}  // namespace tarvo::engine

/*
 * Describes the basic assets to the reflection system, and sees that what an asset holds is given
 * up once, however often Destroy is called.
 */
#include "engine/content/asset.h"

#include "engine/base/files.h"
#include "engine/reflect/class.h"

namespace tarvo::engine {

void Asset::Describe(Class<Asset>& c) {
    c.Summary(
         "Something loaded from a bundle or the built-in resources: a texture, a sprite, a "
         "sound, a template, a data asset.")
        .Field("name", &Asset::name, kNotAuthored, "the name it was loaded by");
}

void Asset::Destroy() {
    if (IsDestroyed()) return;
    // Marked first, so that a Destroy reached from within OnDestroy returns at once.
    MarkDestroyed();
    OnDestroy();
}

std::string Asset::ToString() const { return name + " (" + GetType().name + ")"; }

void TextAsset::Describe(Class<TextAsset>& c) {
    c.Base<Asset>()
        .Summary("A file's bytes as an asset, such as a script or a table.")
        .Field("bytes", &TextAsset::bytes, kNotAuthored | kReadOnly, "the file's content")
        .Property("text", &TextAsset::Text, "the same content as a string");
}

// Decoded anew at each call; a destroyed asset has no bytes left to decode.
std::string TextAsset::Text() const { return DecodeText(bytes); }

}  // namespace tarvo::engine

/*
 * Holds a picture's pixels along with a version number that tells when they may have changed.
 * SetPixel and EditPicture raise the version, and so does destruction, which frees the pixels and
 * the device's copy but keeps the size. Access by coordinates goes through CheckedPixel, which
 * throws on a bad position or when there are no pixels.
 */
#include "engine/content/texture.h"

#include <fmt/core.h>

#include "engine/reflect/class.h"

namespace tarvo::engine {
namespace {

// Goes up in the constructor and down once per texture: in OnDestroy, or in the destructor if the
// texture was never destroyed.
int liveTextures = 0;

}  // namespace

void Describe(Enum<FilterMode>& e) {
    e.Summary("How a texture is sampled between its pixels: blended, or the nearest pixel.")
        .Values({"Bilinear", "Point"});
}
void Describe(Enum<WrapMode>& e) {
    e.Summary("What a texture shows beyond its edges: its edge pixels, or itself again.")
        .Values({"Clamp", "Repeat"});
}

Texture::Texture(Picture picture) : picture_(std::move(picture)) { ++liveTextures; }

Texture::~Texture() {
    if (!IsDestroyed()) --liveTextures;
}

void Texture::Describe(Class<Texture>& c) {
    c.Base<Asset>()
        .Summary("A picture in memory that the drawing device can show.")
        .Constructor([](int w, int h) { return std::make_shared<Texture>(Picture(w, h)); },
                     "a texture of a width and a height in pixels, all clear")
        .Field("filterMode", &Texture::filterMode, "how it is sampled between its pixels")
        .Field("wrapMode", &Texture::wrapMode, "what it shows beyond its edges")
        .Property("width", &Texture::Width, kOutlivesObject, "its width, in pixels")
        .Property("height", &Texture::Height, kOutlivesObject, "its height, in pixels")
        .Method(
            "GetPixel", [](Texture& self, int x, int y) { return self.CheckedPixel(x, y); },
            "the colour of the pixel at (x, y), from 0 at the bottom left")
        .Method(
            "SetPixel",
            [](Texture& self, int x, int y, Color32 color) {
                // The check throws first, so a refused write leaves the version as it was.
                self.CheckedPixel(x, y) = color;
                ++self.version_;
            },
            "sets the colour of the pixel at (x, y)")
        .Method(
            "EncodeToPng",
            [](Texture& self) {
                // Called only for its Error when the pixels are gone.
                self.CheckedPixel(0, 0);
                return EncodePng(self.picture_);
            },
            "the texture as the bytes of a PNG file");
}

const std::shared_ptr<Texture>& Texture::White() {
    // The holder is never deleted, so no texture is torn down during the process's exit.
    static auto* const white = new std::shared_ptr<Texture>;
    // Made anew once the last one has been destroyed, so callers should ask again and not keep the
    // pointer.
    if (!IsAlive(*white)) {
        *white = std::make_shared<Texture>(Picture(1, 1, ToColor32(Color::White())));
        (*white)->name = "white";
    }
    return *white;
}

int Texture::LiveCount() { return liveTextures; }

Picture& Texture::EditPicture() {
    // Raised when the picture is handed out, not when it is written. Whoever keeps the reference
    // and writes later must call this again.
    ++version_;
    return picture_;
}

void Texture::OnDestroy() {
    --liveTextures;
    ++version_;
    // Assigning a new vector gives the memory back, which clear() would not.
    picture_.pixels = std::vector<Color32>();
    deviceCopy.reset();
}

Color32& Texture::CheckedPixel(int x, int y) {
    // Tested apart from the bounds, because a destroyed texture still has its size.
    if (picture_.pixels.empty()) throw Error("the texture has no pixels in memory");
    // At does not check: in a 4 x 4 picture, (4, 0) would be index 4, the first pixel of the next
    // row.
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
        throw Error(fmt::format("({}, {}) is outside {} x {}", x, y, Width(), Height()));
    }
    return picture_.At(x, y);
}

}  // namespace tarvo::engine

#include "engine/content/texture.h"

#include <fmt/core.h>

#include "engine/reflect/class.h"

namespace tarvo::engine {
namespace {

int liveTextures = 0;

}  // namespace

void Describe(Enum<FilterMode>& e) { e.Values({"Bilinear", "Point"}); }
void Describe(Enum<WrapMode>& e) { e.Values({"Clamp", "Repeat"}); }

Texture::Texture(Picture picture) : picture_(std::move(picture)) { ++liveTextures; }

Texture::~Texture() {
    if (!IsDestroyed()) --liveTextures;
}

void Texture::Describe(Class<Texture>& c) {
    c.Base<Asset>()
        .Constructor([](int w, int h) { return std::make_shared<Texture>(Picture(w, h)); })
        .Field("filterMode", &Texture::filterMode)
        .Field("wrapMode", &Texture::wrapMode)
        .Property("width", &Texture::Width, kOutlivesObject)
        .Property("height", &Texture::Height, kOutlivesObject)
        .Method("GetPixel", [](Texture& self, int x, int y) { return self.CheckedPixel(x, y); })
        .Method("SetPixel",
                [](Texture& self, int x, int y, Color32 color) {
                    self.CheckedPixel(x, y) = color;
                    ++self.version_;
                })
        .Method("EncodeToPng", [](Texture& self) {
            self.CheckedPixel(0, 0);
            return EncodePng(self.picture_);
        });
}

const std::shared_ptr<Texture>& Texture::White() {
    static auto* const white = new std::shared_ptr<Texture>;
    if (!IsAlive(*white)) {
        *white = std::make_shared<Texture>(Picture(1, 1, ToColor32(Color::White())));
        (*white)->name = "white";
    }
    return *white;
}

int Texture::LiveCount() { return liveTextures; }

Picture& Texture::EditPicture() {
    ++version_;
    return picture_;
}

void Texture::OnDestroy() {
    --liveTextures;
    ++version_;
    picture_.pixels = std::vector<Color32>();
    deviceCopy.reset();
}

Color32& Texture::CheckedPixel(int x, int y) {
    if (picture_.pixels.empty()) throw Error("the texture has no pixels in memory");
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
        throw Error(fmt::format("({}, {}) is outside {} x {}", x, y, Width(), Height()));
    }
    return picture_.At(x, y);
}

}  // namespace tarvo::engine

#include "engine/content/picture.h"

#include <SDL_image.h>
#include <fmt/core.h>

#include <cstring>
#include <limits>

#include "build_limits.h"
#include "engine/base/c_handle.h"
#include "engine/base/error.h"

namespace tarvo::engine {
namespace {

using Surface = CHandle<SDL_Surface, SDL_FreeSurface>;
using Stream = CHandle<SDL_RWops, SDL_RWclose>;

// SDL_image loads its codecs on first use without a lock.
void LoadCodecs() {
    [[maybe_unused]] static const int loaded = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

// A surface's rows run from the top down.
std::byte* RowOf(SDL_Surface& surface, int y) {
    return static_cast<std::byte*>(surface.pixels) +
           static_cast<std::size_t>(surface.h - 1 - y) * surface.pitch;
}

void CheckSize(std::int64_t width, std::int64_t height) {
    if (std::min(width, height) < 1 || std::max(width, height) > Picture::kLargestSide) {
        throw Error(fmt::format("a picture cannot be {} x {}", width, height));
    }
}

// A few bytes of header must not be able to ask for gigabytes: a picture of content is no larger
// than the largest texture that a phone draws.
void CheckDecodedSize(std::int64_t width, std::int64_t height) {
    if (std::max(width, height) <= settings::kMaxPictureSide) return CheckSize(width, height);
    throw Error(fmt::format("a picture of {} x {} is larger than the {} x {} that may be loaded",
                            width, height, settings::kMaxPictureSide, settings::kMaxPictureSide));
}

std::int64_t BigEndian(ByteView file, std::size_t at, int bytes) {
    std::int64_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | file[at + i];
    return value;
}

void CheckPngSize(ByteView file) {
    if (file.size() >= 24) CheckDecodedSize(BigEndian(file, 16, 4), BigEndian(file, 20, 4));
}

// The size is in the frame header, which comes before the picture's data.
void CheckJpegSize(ByteView file) {
    for (std::size_t at = 2; at + 9 <= file.size() && file[at] == 0xFF;) {
        const std::uint8_t marker = file[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const bool isFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame)
            return CheckDecodedSize(BigEndian(file, at + 7, 2), BigEndian(file, at + 5, 2));
        at += 2 + static_cast<std::size_t>(BigEndian(file, at + 2, 2));
    }
}

Surface Decode(ByteView file) {
    if (file.empty() || file.size() > std::numeric_limits<int>::max()) return nullptr;
    LoadCodecs();
    const Stream in(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())));
    if (IMG_isJPG(in.get())) {
        CheckJpegSize(file);
        return Surface(IMG_LoadJPG_RW(in.get()));
    }
    if (!IMG_isPNG(in.get())) return nullptr;
    CheckPngSize(file);
    return Surface(IMG_LoadPNG_RW(in.get()));
}

}  // namespace

Picture::Picture(int w, int h, Color32 fill) : width(w), height(h) {
    CheckSize(w, h);
    pixels.assign(static_cast<std::size_t>(w) * h, fill);
}

Picture DecodePicture(ByteView file) {
    const Surface decoded = Decode(file);
    if (!decoded) throw Error("not a whole PNG or JPEG picture");
    Picture picture(decoded->w, decoded->h);
    const Surface rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) throw Error(fmt::format("cannot convert a picture: {}", SDL_GetError()));
    for (int y = 0; y < picture.height; ++y) {
        std::memcpy(&picture.At(0, y).r, RowOf(*rgba, y), picture.width * sizeof(Color32));
    }
    return picture;
}

Bytes EncodePng(const Picture& picture, PngChannels channels) {
    CheckSize(picture.width, picture.height);
    LoadCodecs();
    const bool rgb = channels == PngChannels::Rgb;
    const Surface surface(
        SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, rgb ? 24 : 32,
                                       rgb ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32));
    const Stream out(SDL_AllocRW());
    if (!surface || !out) throw Error(fmt::format("cannot encode a picture: {}", SDL_GetError()));
    for (int y = 0; y < picture.height; ++y) {
        const Color32* const row = &picture.pixels[static_cast<std::size_t>(y) * picture.width];
        std::byte* const to = RowOf(*surface, y);
        if (!rgb) {
            std::memcpy(to, row, picture.width * sizeof(Color32));
            continue;
        }
        for (int x = 0; x < picture.width; ++x) std::memcpy(to + 3 * x, &row[x], 3);
    }

    Bytes file;
    out->hidden.unknown.data1 = &file;
    out->write = [](SDL_RWops* stream, const void* data, std::size_t size, std::size_t count) {
        Bytes& bytes = *static_cast<Bytes*>(stream->hidden.unknown.data1);
        const auto* const first = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), first, first + size * count);
        return count;
    };
    out->close = [](SDL_RWops* stream) {
        SDL_FreeRW(stream);
        return 0;
    };
    if (IMG_SavePNG_RW(surface.get(), out.get(), 0) != 0) {
        throw Error(fmt::format("cannot encode a picture: {}", SDL_GetError()));
    }
    return file;
}

}  // namespace tarvo::engine

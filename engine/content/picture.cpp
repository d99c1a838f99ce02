#include "engine/content/picture.h"

#include <SDL_image.h>
#include <fmt/core.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>

#include "build_limits.h"
#include "engine/base/c_handle.h"
#include "engine/base/error.h"

// After <cstdio>, which it needs and does not include.
#include <jpeglib.h>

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

// The JPEG library's longjmp is its only road out of a failure. No C++ object with a destructor
// lives between the setjmp and the calls that may jump.
struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpOut(j_common_ptr info) {
    auto& failure = *reinterpret_cast<JpegFailure*>(info->err);
    info->err->format_message(info, failure.message);
    std::longjmp(failure.jump, 1);
}

// Read by the library that decodes the picture, so that both agree on where its frame header is.
// Gives false, with the library's reason, for a header that it cannot read.
bool ReadJpegSize(ByteView file, JpegFailure& failure, JDIMENSION& width, JDIMENSION& height) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = JumpOut;
    failure.manager.output_message = [](j_common_ptr) {};
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    width = info.image_width;
    height = info.image_height;
    jpeg_destroy_decompress(&info);
    return true;
}

void CheckJpegSize(ByteView file) {
    JpegFailure failure{};
    JDIMENSION width = 0;
    JDIMENSION height = 0;
    if (!ReadJpegSize(file, failure, width, height)) {
        throw Error(fmt::format("the JPEG's header does not read: {}", failure.message));
    }
    CheckDecodedSize(width, height);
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

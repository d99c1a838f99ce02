// Pixels in memory, and the picture files that they come from and go to. Safe on any thread.
#pragma once

#include <vector>

#include "engine/base/bytes.h"
#include "engine/base/color.h"

namespace tarvo::engine {

// Rows run from the bottom up, as texture and screen coordinates do.
struct Picture {
    static constexpr int kLargestSide = 16384;

    Picture() = default;
    // An Error for a side that is below 1 or above kLargestSide.
    Picture(int width, int height, Color32 fill = {});

    Color32& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    Color32 At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

// PNG or JPEG; anything else is an Error, and so is a picture wider or higher than the build's
// MAX_PICTURE_SIDE, which is refused before it is decoded, and one whose chunks or segments claim
// more than the file holds. A failure's message gives the decoder's own reason.
Picture DecodePicture(ByteView file);
// Without alpha, a picture's file is a quarter smaller, and opaque whatever its pixels say.
enum class PngChannels { Rgba, Rgb };
Bytes EncodePng(const Picture& picture, PngChannels channels = PngChannels::Rgba);

}  // namespace tarvo::engine

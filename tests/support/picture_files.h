// Picture files that tests write byte by byte, so that each can be as damaged or as unusual as the
// case needs: PNGs of any kind of pixel, and JPEGs of a few blocks.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/bytes.h"

namespace tarvo {

using engine::Bytes;
using engine::ByteView;

struct PngChunk {
    std::string_view type;
    Bytes data;
};

// The signature, then each chunk with its length and its CRC.
Bytes PngOf(const std::vector<PngChunk>& chunks);

// The data of an IHDR chunk.
Bytes PngHeader(std::uint32_t width, std::uint32_t height, int depth, int colourType,
                bool interlaced = false);

enum PngColourType { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

// A picture of `width` x `height` pixels, each of `channels` samples of `depth` bits, in rows
// from the top down.
struct PngSamples {
    int width = 0;
    int height = 0;
    int depth = 8;
    int colourType = kGrey;
    std::vector<std::uint16_t> samples;
};

// Its IDAT chunk's data: the rows, each behind a filter byte of none, in the seven passes of an
// interlaced picture if asked for.
Bytes PngData(const PngSamples& picture, bool interlaced);

// The whole file: its header, these chunks, its data and its end.
Bytes PngOf(const PngSamples& picture, bool interlaced = false,
            const std::vector<PngChunk>& beforeData = {});

// Its data's CRC spoilt.
Bytes PngWithABadCrc(const PngSamples& picture);

// 57 bytes: a picture of one grey pixel with one chunk before its data that claims 0x3FFFFFFF bytes
// and holds none.
Bytes PngClaimingTooMuch(std::string_view type);

// A grey JPEG of one component whose scan holds a single block: the decoder fills the rest, as it
// does for a file cut short. Restart markers, which have no length, come right after its start.
// `precision` is that of its samples; `scans`, when more than one, makes it progressive with that
// many scans of its DC coefficients, each with no data.
Bytes GreyJpeg(std::uint16_t width, std::uint16_t height, int precision = 8, int scans = 1);

// A progressive JPEG of three components at full resolution, whose coefficients take 6 bytes a
// pixel while it decodes.
Bytes FullColourProgressiveJpeg(std::uint16_t width, std::uint16_t height);

}  // namespace tarvo

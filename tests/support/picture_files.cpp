/*
 * Builds PNG and JPEG files byte by byte, both sound pictures and ones that strain a decoder. For
 * a PNG, the samples are packed into rows, compressed and wrapped in chunks with their checksums.
 * A JPEG is a shared start of tables and frame followed by scans with little or no coded data, so
 * its size does not grow with the width and height it states.
 */
#include "tests/support/picture_files.h"

#include <zlib.h>

#include <array>

namespace tarvo {
namespace {

// Writes the low `bytes` bytes, highest first, and drops what lies above: 0x0102 in two bytes
// gives 01 02.
void AppendBigEndian(Bytes& out, std::uint32_t value, int bytes = 4) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length is passed apart from the data so that a chunk can claim more than it has. The
// checksum covers the type and the data but not the length, hence the joined copy.
void AppendChunk(Bytes& png, std::string_view type, std::uint32_t length, ByteView data) {
    AppendBigEndian(png, length);
    Bytes typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    AppendBigEndian(png, crc32(0, typed.data(), static_cast<uInt>(typed.size())));
}

int ChannelsOf(int colourType) {
    // Indexed by PNG colour type: 2 gives 3 samples a pixel, 6 gives 4. The zeros are types that
    // PNG does not define, and at() throws for a number outside the table.
    constexpr std::array kChannels{1, 0, 3, 1, 2, 0, 4};
    return kChannels.at(colourType);
}

// One row behind its filter byte, the samples packed from the highest bit down.
void AppendRow(Bytes& out, const std::vector<std::uint16_t>& samples, int depth) {
    // Filter 0 leaves the row's bytes as they are.
    out.push_back(0);
    if (depth >= 8) {
        for (const std::uint16_t sample : samples) AppendBigEndian(out, sample, depth / 8);
        return;
    }
    // Starts as if a byte had just been filled, so the first sample opens a new one and no row
    // shares a byte with the last. At depth 2 the samples 1, 2, 3 become 01 10 11 00, or 0x6C. A
    // sample must fit the depth, or its upper bits run into its neighbour.
    int filled = 8;
    for (const std::uint16_t sample : samples) {
        if (filled == 8) {
            out.push_back(0);
            filled = 0;
        }
        filled += depth;
        out.back() |= static_cast<std::uint8_t>(sample << (8 - filled));
    }
}

Bytes Deflate(const Bytes& raw) {
    // compressBound gives the most that the result can take. compress2 then sets `size` to what it
    // used, and the rest is cut off.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
    out.resize(size);
    return out;
}

// The pixels that one pass takes: from column x0 and row y0 on, every dx-th column of every dy-th
// row.
struct Pass {
    int x0, y0, dx, dy;
};

void AppendJpegSegment(Bytes& jpeg, std::uint8_t marker, const Bytes& data) {
    jpeg.insert(jpeg.end(), {0xFF, marker});
    // A segment's length counts its own two bytes but not the marker, so 65 bytes of data are
    // stated as 67.
    AppendBigEndian(jpeg, static_cast<std::uint32_t>(data.size() + 2), 2);
    jpeg.insert(jpeg.end(), data.begin(), data.end());
}

// The start of a JPEG up to its frame: an 8-bit quantisation table 0 of ones, and the frame of
// `components` that each sample every pixel.
Bytes JpegFrame(std::uint8_t frameMarker, std::uint16_t width, std::uint16_t height, int precision,
                int components) {
    Bytes jpeg{0xFF, 0xD8};
    // Restart markers stand alone, without a length or data, so they do not go through
    // AppendJpegSegment.
    for (std::uint8_t restart = 0xD0; restart <= 0xD7; ++restart)
        jpeg.insert(jpeg.end(), {0xFF, restart});
    Bytes quantisation(65, 1);
    quantisation[0] = 0;
    AppendJpegSegment(jpeg, 0xDB, quantisation);
    Bytes frame{static_cast<std::uint8_t>(precision)};
    // A JPEG frame states the height before the width, the other way round from PngHeader.
    AppendBigEndian(frame, height, 2);
    AppendBigEndian(frame, width, 2);
    frame.push_back(static_cast<std::uint8_t>(components));
    for (int id = 1; id <= components; ++id)
        frame.insert(frame.end(), {static_cast<std::uint8_t>(id), 0x11, 0});
    AppendJpegSegment(jpeg, frameMarker, frame);
    return jpeg;
}

// The usual table for the DC differences of luminance, as table 0.
void AppendDcTable(Bytes& jpeg) {
    // After the table's number come sixteen counts, of the codes that are 1 to 16 bits long. They
    // add up to 12, which must match the number of values appended below.
    Bytes table{0x00, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    for (std::uint8_t value = 0; value < 12; ++value) table.push_back(value);
    AppendJpegSegment(jpeg, 0xC4, table);
}

}  // namespace

// Writes the chunks as they are given, without checking their order or content, so tests can also
// build files that break the rules.
Bytes PngOf(const std::vector<PngChunk>& chunks) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const PngChunk& chunk : chunks)
        AppendChunk(png, chunk.type, static_cast<std::uint32_t>(chunk.data.size()), chunk.data);
    return png;
}

Bytes PngHeader(std::uint32_t width, std::uint32_t height, int depth, int colourType,
                bool interlaced) {
    Bytes header;
    AppendBigEndian(header, width);
    AppendBigEndian(header, height);
    header.insert(header.end(),
                  {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colourType), 0, 0,
                   static_cast<std::uint8_t>(interlaced ? 1 : 0)});
    return header;
}

Bytes PngData(const PngSamples& picture, bool interlaced) {
    constexpr Pass kWhole{0, 0, 1, 1};
    // Together the passes take each pixel once: of an 8 x 8 block they take 1, 1, 2, 4, 8, 16 and
    // 32, which makes 64.
    constexpr std::array<Pass, 7> kAdam7{{{0, 0, 8, 8},
                                          {4, 0, 8, 8},
                                          {0, 4, 4, 8},
                                          {2, 0, 4, 4},
                                          {0, 2, 2, 4},
                                          {1, 0, 2, 2},
                                          {0, 1, 1, 2}}};
    const int channels = ChannelsOf(picture.colourType);
    Bytes raw;
    for (const Pass& pass :
         interlaced ? std::vector(kAdam7.begin(), kAdam7.end()) : std::vector{kWhole}) {
        for (int y = pass.y0; y < picture.height; y += pass.dy) {
            std::vector<std::uint16_t> row;
            for (int x = pass.x0; x < picture.width; x += pass.dx) {
                // Samples lie row by row with a pixel's channels side by side. At width 3 with 3
                // channels, the pixel at x = 1, y = 2 starts at (2 * 3 + 1) * 3 = 21.
                const auto first = picture.samples.begin() + (y * picture.width + x) * channels;
                row.insert(row.end(), first, first + channels);
            }
            // A pass that has no pixels in a row has no row at all.
            if (!row.empty()) AppendRow(raw, row, picture.depth);
        }
    }
    return Deflate(raw);
}

// The extra chunks go between the header and the data, where PNG wants a palette, for example.
Bytes PngOf(const PngSamples& picture, bool interlaced, const std::vector<PngChunk>& beforeData) {
    std::vector<PngChunk> chunks{{"IHDR", PngHeader(picture.width, picture.height, picture.depth,
                                                    picture.colourType, interlaced)}};
    chunks.insert(chunks.end(), beforeData.begin(), beforeData.end());
    chunks.push_back({"IDAT", PngData(picture, interlaced)});
    chunks.push_back({"IEND", {}});
    return PngOf(chunks);
}

// The byte changed belongs to the checksum of the IDAT chunk, whose data stays intact, so only a
// reader that compares checksums can tell.
Bytes PngWithABadCrc(const PngSamples& picture) {
    Bytes png = PngOf(picture);
    // The CRC that comes before the 12 bytes of the end.
    png.at(png.size() - 12 - 4) ^= 1;
    return png;
}

// The chunk states 0x3FFFFFFF bytes and holds none; the end chunk follows at once, so the file
// stays tiny.
Bytes PngClaimingTooMuch(std::string_view type) {
    Bytes png = PngOf({{"IHDR", PngHeader(1, 1, 8, kGrey)}});
    AppendChunk(png, type, 0x3FFFFFFF, {});
    AppendChunk(png, "IEND", 0, {});
    return png;
}

// One scan gives a baseline file, more give a progressive one.
Bytes GreyJpeg(std::uint16_t width, std::uint16_t height, int precision, int scans) {
    const bool progressive = scans > 1;
    Bytes jpeg = JpegFrame(progressive ? 0xC2 : 0xC0, width, height, precision, 1);
    if (!progressive) {
        // The decoder has the usual Huffman tables of its own.
        AppendJpegSegment(jpeg, 0xDA, {1, 1, 0x00, 0, 63, 0});
        // A difference of 0 from the last DC value, the end of the block, then ones to the end of
        // the byte.
        jpeg.insert(jpeg.end(), {0x2B, 0xFF, 0xD9});
        return jpeg;
    }
    AppendDcTable(jpeg);
    // The scans are all alike and have a header but no coded data, so each adds just 10 bytes: 2
    // of marker, 2 of length and 6 of content.
    for (int scan = 0; scan < scans; ++scan) AppendJpegSegment(jpeg, 0xDA, {1, 1, 0x00, 0, 0, 0});
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

Bytes FullColourProgressiveJpeg(std::uint16_t width, std::uint16_t height) {
    Bytes jpeg = JpegFrame(0xC2, width, height, 8, 3);
    AppendDcTable(jpeg);
    // A single scan names all three components by the ids 1 to 3 that JpegFrame gave them, each
    // with table 0, and the end marker follows with no coded data between.
    AppendJpegSegment(jpeg, 0xDA, {3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 0, 0});
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

}  // namespace tarvo

// Pictures as a damaged or hostile source gives them, and pictures of every kind of pixel that PNG
// and JPEG have, through the one decoder that every road of content takes.

#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/base/files.h"
#include "engine/content/picture.h"
#include "tests/support/fixture.h"
#include "tests/support/picture_files.h"
#include "tests/support/test_app.h"

// After <cstdio>, which it needs and does not include.
#include <jpeglib.h>

namespace tarvo {
namespace {

using testing::ThrowsMessage;

// What this process writes to its standard error while a step runs.
template <class Step>
std::string StandardErrorOf(Step&& step) {
    // Redirects the file descriptor and not a C++ stream, so that what the C libraries print is
    // caught as well. The folder is declared first and so lasts until the text has been read back.
    const TempFolder temp;
    const std::string path = temp.Path("stderr");
    // Sends on what is already buffered, which would otherwise land in the file as if the step had
    // written it.
    std::fflush(stderr);
    const int saved = dup(2);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, 2);
    close(file);
    step();
    // Must come before the descriptor is put back, or buffered text of the step would go to the
    // real standard error and be missed.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    return ReadTextFile(path);
}

// A grey picture of 9 x 9 pixels, so that an interlaced one has rows and columns of each pass.
PngSamples GreySamples(int depth, const std::vector<std::uint16_t>& values) {
    PngSamples picture{.width = 9, .height = 9, .depth = depth, .colourType = kGrey};
    // Repeats the values over all 81 pixels, row after row: with three values, pixel 10 gets
    // values[1].
    for (int i = 0; i < 81; ++i) picture.samples.push_back(values[i % values.size()]);
    return picture;
}

// The high byte comes first, as PNG stores its 16-bit numbers.
Bytes Sample16(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// The rows of the file run from the top down, those of a picture from the bottom up.
Color32 FilePixel(const Picture& picture, int i) {
    // Takes the pixel's index in file order. In a picture of 9 x 9, index 10 is the second pixel
    // of the file's second row, so x is 1 and y is 9 - 1 - 1 = 7.
    return picture.At(i % picture.width, picture.height - 1 - i / picture.width);
}

// The CPU that this thread has taken: a busy machine stretches time, not work.
std::chrono::nanoseconds ThreadCpu() {
    timespec taken{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &taken);
    return std::chrono::seconds(taken.tv_sec) + std::chrono::nanoseconds(taken.tv_nsec);
}

// Lets a failed comparison print the four channels as numbers.
std::string Describe(Color32 c) { return fmt::format("({}, {}, {}, {})", c.r, c.g, c.b, c.a); }

// Each case is one damaged file and a part of the reason it must be refused with. All are decoded
// in one pass that also watches three other things: the CPU time of each, silence on standard
// error, and the peak of memory over the whole run.
TEST(Picture, OneThatClaimsMoreThanItHoldsOrIsDamagedIsRefusedAtOnceWithTheReason) {
    const PngSamples grey = GreySamples(8, {0, 128, 255});
    const Bytes good = PngOf(grey);
    Bytes asciiConverted = good;
    asciiConverted.erase(asciiConverted.begin() + 4);  // the carriage return of "\r\n"
    Bytes longSegment = GreyJpeg(64, 48);
    // Goes in after the two bytes that start every JPEG: the marker 0xFFE1 and a length of 0xFFFF,
    // which is 65535 and more than the file has.
    longSegment.insert(longSegment.begin() + 2, {0xFF, 0xE1, 0xFF, 0xFF, 'E', 'x', 'i', 'f'});

    struct Case {
        std::string name;
        Bytes file;
        std::string reason;
    };
    std::vector<Case> cases;
    // Each of these once made the decoder spin for good, or take a GiB, for 57 bytes.
    for (const char* type : {"bKGD", "cHRM", "gAMA", "pHYs", "sRGB", "tIME", "tEXt", "zTXt", "iTXt",
                             "pCAL", "sCAL", "sPLT", "IDAT", "abcD"}) {
        // The claim is 2^30 - 1 bytes. It has to be checked against what is left of the file
        // before anything is allocated or skipped.
        cases.push_back(
            {type, PngClaimingTooMuch(type),
             fmt::format("the PNG's chunk {} claims 1073741823 bytes, and only 12 are left",
                         type)});
    }
    // Runs parallel to the array of files below and is joined to it by index, so a new case needs
    // an entry at the same place in both.
    const std::pair<const char*, std::string> more[] = {
        {"the data's CRC", "the PNG does not decode: IDAT: CRC error"},
        {"a depth of 3", "the PNG does not decode: Invalid IHDR data (after: Invalid bit depth "},
        {"text converted", "the PNG does not decode: PNG file corrupted by ASCII conversion"},
        {"the end first", "the PNG does not decode: IEND: out of place"},
        {"cut short", "the PNG's chunk IDAT claims "},
        {"a signature cut short", "the PNG does not decode: the file ends early"},
        {"a 12-bit JPEG", "the JPEG's header does not read: Unsupported JPEG data precision 12"},
        {"a long segment", "the JPEG's segment 0xFFE1 claims 65535 bytes, and only "},
        {"many scans", "the JPEG does not decode: it has more than 100 scans"},
        {"full colour", "the JPEG does not decode: it needs more than the 80 MiB"},
        {"no picture", "not a whole PNG or JPEG picture"},
    };
    // The file that is cut short loses the 12 bytes of its IEND chunk and 5 more, which are the
    // CRC of the IDAT chunk and the last byte of its data. The next one keeps 5 of the signature's
    // 8 bytes, too few to be anything but an early end.
    const Bytes files[] = {
        PngWithABadCrc(grey),
        PngOf({{"IHDR", PngHeader(9, 9, 3, kGrey)}, {"IDAT", {}}, {"IEND", {}}}),
        asciiConverted,
        PngOf({{"IHDR", PngHeader(1, 1, 8, kGrey)}, {"IEND", {}}}),
        Bytes(good.begin(), good.end() - 12 - 5),
        Bytes(good.begin(), good.begin() + 5),
        GreyJpeg(64, 48, 12),
        longSegment,
        GreyJpeg(4096, 4096, 8, 20'000),
        FullColourProgressiveJpeg(4096, 4096),
        ToBytes("GIF89a"),
    };
    for (std::size_t i = 0; i < std::size(more); ++i)
        cases.push_back({more[i].first, files[i], more[i].second});

    // The limit below leaves room for 4096 x 4096 coefficients of 2 bytes, which are 32 MiB, but
    // not for a decoder that trusts a claimed size of a GiB.
    const std::int64_t peakBefore = PeakMemory();
    // The whole loop runs inside the capture, because the PNG and JPEG libraries print warnings to
    // standard error unless they are told otherwise.
    const std::string said = StandardErrorOf([&] {
        for (const Case& hostile : cases) {
            const std::chrono::nanoseconds start = ThreadCpu();
            EXPECT_THAT([&] { DecodePicture(hostile.file); },
                        ThrowsMessage<Error>(HasSubstr(hostile.reason)))
                << hostile.name;
            // Measured for each case, so that one slow file cannot hide among many quick ones.
            EXPECT_LT(ThreadCpu() - start, std::chrono::seconds(2)) << hostile.name;
        }
    });
    EXPECT_EQ(said, "");
    // The largest is the coefficients of the grey JPEG of 4096 x 4096, refused after 100 scans.
    EXPECT_LT(PeakMemory() - peakBefore, std::int64_t{48} << 20);
}

TEST(Picture, AGreyPictureWithATransparentGreyHasThatGreyClearAndTheRestOpaque) {
    for (const int depth : {1, 2, 4, 8, 16}) {
        // The largest grey of the depth: 1 at one bit, 15 at four. The transparent grey is 2 where
        // the depth has a 2, and 1 at a single bit.
        const int most = depth == 16 ? 0xFFFF : (1 << depth) - 1;
        // At 16 bits the neighbours of the transparent grey have its high byte.
        const std::uint16_t transparent = depth == 16 ? 0x1234 : std::min(2, most);
        std::vector<std::uint16_t> values;
        // Takes every grey of the depths up to 4 bits, but only the first 16 of the 256 at 8 bits.
        for (int v = 0; v <= std::min(most, 15); ++v)
            values.push_back(static_cast<std::uint16_t>(v));
        // 0x1233, 0x1234 and 0x1235 all become level 0x12, and only the middle one may be clear.
        // So the decoder has to compare the full 16 bits before it drops the low byte.
        if (depth == 16) values = {0x1233, 0x1234, 0x1235, 0, 0xFFFF, 0x00FF};
        const PngSamples samples = GreySamples(depth, values);
        for (const bool interlaced : {false, true}) {
            const Picture picture =
                DecodePicture(PngOf(samples, interlaced, {{"tRNS", Sample16(transparent)}}));
            ASSERT_EQ(picture.width, 9);
            for (int i = 0; i < 81; ++i) {
                const std::uint16_t grey = samples.samples[i];
                // 16 bits keep the high byte without rounding, so 0x00FF gives 0. Smaller depths
                // are stretched to the full range: at two bits the greys 0 to 3 become 0, 85, 170
                // and 255.
                const auto level =
                    static_cast<std::uint8_t>(depth == 16 ? grey >> 8 : grey * 255 / most);
                const Color32 expected{level, level, level,
                                       static_cast<std::uint8_t>(grey == transparent ? 0 : 255)};
                ASSERT_EQ(Describe(FilePixel(picture, i)), Describe(expected))
                    << "grey " << grey << " of " << depth << " bits, pixel " << i
                    << (interlaced ? ", interlaced" : "");
            }
        }
    }
}

TEST(Picture, PalettesColoursAndGreyWithAlphaBecomeRgba) {
    // Three entries of red, green and blue. The alpha chunk of the first case covers only entries
    // 0 and 1, so entry 2 stays opaque; the samples run 2, 1, 0 to show that.
    const Bytes palette{10, 20, 30, 40, 50, 60, 70, 80, 90};
    // The transparent colour is written as three 16-bit numbers even at a depth of 8, so {0, 1, 0,
    // 2, 0, 3} means (1, 2, 3). It must match in all three channels: (1, 2, 4) stays opaque.
    const struct {
        const char* name;
        PngSamples samples;
        std::vector<PngChunk> chunks;
        std::vector<Color32> expected;
    } cases[] = {
        {"a palette with alpha for its first two",
         {.width = 3, .height = 1, .depth = 4, .colourType = kPalette, .samples = {2, 1, 0}},
         {{"PLTE", palette}, {"tRNS", {0, 128}}},
         {{70, 80, 90, 255}, {40, 50, 60, 128}, {10, 20, 30, 0}}},
        {"colours with a transparent one",
         {.width = 2, .height = 1, .depth = 8, .colourType = kRgb, .samples = {1, 2, 3, 1, 2, 4}},
         {{"tRNS", {0, 1, 0, 2, 0, 3}}},
         {{1, 2, 3, 0}, {1, 2, 4, 255}}},
        {"grey with alpha, of 16 bits",
         {.width = 2,
          .height = 1,
          .depth = 16,
          .colourType = kGreyAlpha,
          .samples = {0x8000, 0xFFFF, 0x0100, 0x4000}},
         {},
         {{128, 128, 128, 255}, {1, 1, 1, 64}}},
    };
    for (const auto& png : cases) {
        const Picture picture = DecodePicture(PngOf(png.samples, false, png.chunks));
        for (std::size_t i = 0; i < png.expected.size(); ++i) {
            EXPECT_EQ(Describe(FilePixel(picture, static_cast<int>(i))), Describe(png.expected[i]))
                << png.name;
        }
    }
}

TEST(Picture, ChunksThatNoTextureNeedsAreSkippedWithoutAWord) {
    const PngSamples samples = GreySamples(8, {7, 77, 177});
    // Four of each type, all without data: most of these types may appear only once and may not be
    // empty, so a decoder that read them would have something to complain of.
    std::vector<PngChunk> empty;
    for (const char* type : {"tEXt", "zTXt", "iTXt", "gAMA", "cHRM", "sRGB", "iCCP", "bKGD", "pHYs",
                             "sBIT", "tIME", "hIST", "sPLT", "oFFs"}) {
        for (int i = 0; i < 4; ++i) empty.push_back({type, {}});
    }
    Picture plain;
    Picture withChunks;
    const std::string said = StandardErrorOf([&] {
        plain = DecodePicture(PngOf(samples, false));
        withChunks = DecodePicture(PngOf(samples, false, empty));
    });
    EXPECT_EQ(said, "");
    // Equal pixels also show that an empty gAMA, sRGB or iCCP chunk does not shift the colours.
    EXPECT_EQ(withChunks.pixels, plain.pixels);
    EXPECT_EQ(Describe(FilePixel(plain, 1)), Describe({77, 77, 77, 255}));
}

// Adobe's programs store inks inverted: 0 is all of an ink.
Bytes AdobeCmykJpeg(int side, std::array<std::uint8_t, 4> stored) {
    // Encodes a square of one colour straight from the four bytes given, without inverting them.
    // For CMYK input libjpeg also writes the Adobe marker, by which a reader knows whose
    // convention the file follows.
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler must be in place before the compressor is created, since creating it can
    // already report an error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* data = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates one and enlarges it as needed; it belongs to the
    // caller, who frees it below.
    jpeg_mem_dest(&info, &data, &size);
    info.image_width = side;
    info.image_height = side;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    // Chooses the file's colour space from in_color_space, so that must be set before this call.
    // The quality comes after it, because the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row;
    for (int x = 0; x < side; ++x) row.insert(row.end(), stored.begin(), stored.end());
    while (info.next_scanline < info.image_height) {
        // The same row serves for every line, as the picture has one colour.
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Copies the file out before the buffer is freed.
    Bytes file(data, data + size);
    std::free(data);
    return file;
}

TEST(Picture, AWrittenPngReadsBackPixelForPixelWithOrWithoutAlpha) {
    Picture picture(7, 5);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // The factors keep every channel within a byte: at most 216, 240, 200 and 152. On the
            // diagonal alpha is 0 while the colour is not, so a writer that cleared or
            // premultiplied invisible pixels would fail.
            picture.At(x, y) = Color32(x * 36, y * 60, (x + y) * 20, x == y ? 0 : 128 + x * y);
        }
    }
    const Bytes rgba = EncodePng(picture);
    const Bytes rgb = EncodePng(picture, PngChannels::Rgb);
    // The header's colour type: 6 has alpha, 2 has not.
    ASSERT_GT(rgb.size(), 25u);
    // Offset 25 follows the signature of 8 bytes, the chunk's length and type of 4 each, width and
    // height of 4 each, and the bit depth of 1.
    EXPECT_EQ(rgba[25], 6);
    EXPECT_EQ(rgb[25], 2);

    const Picture withAlpha = DecodePicture(rgba);
    const Picture opaque = DecodePicture(rgb);
    ASSERT_EQ(withAlpha.width, 7);
    ASSERT_EQ(withAlpha.height, 5);
    ASSERT_EQ(opaque.width, 7);
    ASSERT_EQ(opaque.height, 5);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Color32 c = picture.At(x, y);
            EXPECT_EQ(Describe(withAlpha.At(x, y)), Describe(c)) << x << ", " << y;
            // Without the alpha channel the colours stay as they were, unblended, and each pixel
            // reads back opaque.
            EXPECT_EQ(Describe(opaque.At(x, y)), Describe(Color32(c.r, c.g, c.b, 255)))
                << x << ", " << y;
        }
    }
    // A picture without pixels has no PNG form, so the writer refuses it and names its size.
    EXPECT_THAT([] { EncodePng(Picture()); }, ThrowsMessage<Error>(testing::HasSubstr("0 x 0")));
}

TEST(Picture, AnAdobeCmykJpegHasTheColoursOfItsInks) {
    // All cyan, and half of the black.
    const Picture picture = DecodePicture(AdobeCmykJpeg(16, {0, 255, 255, 128}));
    const Color32 pixel = picture.At(5, 5);
    // With inverted inks each channel is its ink times the black over 255: red is 0 x 128 / 255 =
    // 0, green and blue are 255 x 128 / 255 = 128. The margins allow for the loss in JPEG. Inks
    // read the other way round would give a red of about 127 and no green or blue.
    EXPECT_LE(pixel.r, 1);
    EXPECT_NEAR(pixel.g, 128, 2);
    EXPECT_NEAR(pixel.b, 128, 2);
    EXPECT_EQ(pixel.a, 255);
}

}  // namespace
}  // namespace tarvo

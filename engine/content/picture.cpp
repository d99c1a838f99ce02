#include "engine/content/picture.h"

#include <fmt/core.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "build_limits.h"
#include "engine/base/error.h"

// After <cstdio>, which it needs and does not include.
#include <jpeglib.h>
// After the library, whose types its error macros use.
#include <jerror.h>

namespace tarvo::engine {
namespace {

// A file's rows run from the top down.
std::uint8_t* FileRowOf(Picture& picture, int y) {
    return &picture.At(0, picture.height - 1 - y).r;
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

bool StartsWith(ByteView file, std::initializer_list<std::uint8_t> bytes) {
    return file.size() >= bytes.size() && std::equal(bytes.begin(), bytes.end(), file.begin());
}

// What a library said, in a buffer that lives outside the frames that its longjmp skips.
struct Reason {
    char text[256] = {};

    void Set(const char* said) { std::snprintf(text, sizeof text, "%s", said); }
    bool Empty() const { return text[0] == 0; }
};

// ---- PNG

// The name of a chunk as its file has it, when that is a name at all.
std::string ChunkName(ByteView file, std::size_t at) {
    std::string name;
    for (std::size_t i = at; i < at + 4; ++i) {
        const auto c = static_cast<char>(file[i]);
        if (!(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z')) return "a chunk of the PNG";
        name += c;
    }
    return "the PNG's chunk " + name;
}

// The library believes a chunk's length, and reads, skips or allocates that much: none may claim
// more than the file holds.
void CheckPngChunks(ByteView file) {
    constexpr std::size_t kHeader = 8;  // the length and the name; the CRC follows the data
    for (std::size_t at = 8; at < file.size();) {
        const std::size_t left = file.size() - at;
        if (left < kHeader + 4) {
            throw Error(fmt::format("the PNG ends {} bytes into the header of a chunk", left));
        }
        const std::int64_t length = BigEndian(file, at, 4);
        if (length > static_cast<std::int64_t>(left - kHeader - 4)) {
            throw Error(fmt::format("{} claims {} bytes, and only {} are left",
                                    ChunkName(file, at + 4), length, left - kHeader - 4));
        }
        if (StartsWith(file.subspan(at + 4), {'I', 'E', 'N', 'D'})) return;
        at += kHeader + length + 4;
    }
}

void CheckPngSize(ByteView file) {
    if (file.size() >= 24 && StartsWith(file.subspan(12), {'I', 'H', 'D', 'R'})) {
        CheckDecodedSize(BigEndian(file, 16, 4), BigEndian(file, 20, 4));
    }
}

struct PngInput {
    ByteView file;
    std::size_t at = 0;
    Reason error;
    // The first warning tells what led to an error, when there is one; else nobody hears of it.
    Reason warning;
};

void ReadPngBytes(png_structp png, png_bytep to, std::size_t size) {
    PngInput& input = *static_cast<PngInput*>(png_get_io_ptr(png));
    if (size > input.file.size() - input.at) png_error(png, "the file ends early");
    std::memcpy(to, input.file.data() + input.at, size);
    input.at += size;
}

PngInput& InputOf(png_structp png) { return *static_cast<PngInput*>(png_get_error_ptr(png)); }

[[noreturn]] void FailPng(png_structp png, png_const_charp message) {
    InputOf(png).error.Set(message);
    png_longjmp(png, 1);
}

void WarnPng(png_structp png, png_const_charp message) {
    if (PngInput& input = InputOf(png); input.warning.Empty()) input.warning.Set(message);
}

class PngReading {
public:
    explicit PngReading(ByteView file) : input_{file} {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input_, FailPng, WarnPng);
        info_ = png_ ? png_create_info_struct(png_) : nullptr;
        if (!info_) {
            png_destroy_read_struct(&png_, nullptr, nullptr);
            throw Error("cannot start decoding a PNG");
        }
        png_set_read_fn(png_, &input_, ReadPngBytes);
        png_set_user_limits(png_, settings::kMaxPictureSide, settings::kMaxPictureSide);
        png_set_chunk_cache_max(png_, kMostKeptChunks);
        png_set_chunk_malloc_max(png_, kLargestChunkBuffer);
        // Every chunk but the header, the palette, its transparency, the data and the end is
        // skipped unread: none of them changes the pixels that a texture takes.
        png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    }
    ~PngReading() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReading(const PngReading&) = delete;
    PngReading& operator=(const PngReading&) = delete;

    // Reads up to the pixels, and asks for them as RGBA of 8 bits. False on a failure.
    bool ReadHeader(png_uint_32& width, png_uint_32& height) {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_read_info(png_, info_);
        width = png_get_image_width(png_, info_);
        height = png_get_image_height(png_, info_);
        const int type = png_get_color_type(png_, info_);
        // Palette to RGB, grey below 8 bits to 8 bits, and a transparent colour to alpha, which
        // the library compares at the file's own depth, before 16 bits become 8.
        png_set_expand(png_);
        png_set_strip_16(png_);
        if ((type & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png_);
        if ((type & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png_, info_, PNG_INFO_tRNS)) {
            png_set_add_alpha(png_, 0xFF, PNG_FILLER_AFTER);
        }
        png_set_interlace_handling(png_);
        png_read_update_info(png_, info_);
        if (png_get_rowbytes(png_, info_) != std::size_t{width} * sizeof(Color32)) {
            png_error(png_, "its pixels do not become RGBA");
        }
        return true;
    }

    bool ReadRows(png_bytepp rows) {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_read_image(png_, rows);
        return true;
    }

    [[noreturn]] void Fail() const {
        std::string reason = input_.error.text;
        if (!input_.warning.Empty() && reason != input_.warning.text) {
            reason += fmt::format(" (after: {})", input_.warning.text);
        }
        throw Error("the PNG does not decode: " + reason);
    }

private:
    // Of text and unknown chunks, none of which are kept, and of any one chunk's data.
    static constexpr png_uint_32 kMostKeptChunks = 32;
    static constexpr png_alloc_size_t kLargestChunkBuffer = 1 << 20;

    PngInput input_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

Picture DecodePng(ByteView file) {
    CheckPngSize(file);
    // The library itself tells what is wrong with a signature.
    if (file.size() >= 8 && png_sig_cmp(file.data(), 0, 8) == 0) CheckPngChunks(file);
    PngReading reading(file);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!reading.ReadHeader(width, height)) reading.Fail();
    CheckDecodedSize(width, height);
    Picture picture(static_cast<int>(width), static_cast<int>(height));
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < picture.height; ++y) rows[y] = FileRowOf(picture, y);
    if (!reading.ReadRows(rows.data())) reading.Fail();
    return picture;
}

struct PngOutput {
    Bytes file;
    Reason error;
};

void WritePngBytes(png_structp png, png_bytep data, std::size_t size) {
    PngOutput& output = *static_cast<PngOutput*>(png_get_io_ptr(png));
    bool isFull = false;
    try {
        output.file.insert(output.file.end(), data, data + size);
    } catch (const std::bad_alloc&) {
        isFull = true;
    }
    // Not from the handler: the library's jump would leave the exception caught for good.
    if (isFull) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

[[noreturn]] void FailPngWriting(png_structp png, png_const_charp message) {
    static_cast<PngOutput*>(png_get_error_ptr(png))->error.Set(message);
    png_longjmp(png, 1);
}

// A warning is of no use to whoever asked for the file, which is written all the same.
void IgnorePngWarning(png_structp, png_const_charp) {}

class PngWriting {
public:
    PngWriting() {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, &output_, FailPngWriting,
                                       IgnorePngWarning);
        info_ = png_ ? png_create_info_struct(png_) : nullptr;
        if (!info_) {
            png_destroy_write_struct(&png_, nullptr);
            throw Error("cannot encode a picture: out of memory");
        }
        png_set_write_fn(png_, &output_, WritePngBytes, FlushNothing);
    }
    PngWriting(const PngWriting&) = delete;
    ~PngWriting() { png_destroy_write_struct(&png_, &info_); }

    // Rows of RGBA from the top down; without alpha, each pixel's fourth byte is left out.
    bool Write(int width, int height, PngChannels channels, png_bytepp rows) {
        if (setjmp(png_jmpbuf(png_))) return false;
        const bool rgb = channels == PngChannels::Rgb;
        png_set_IHDR(png_, info_, width, height, 8, rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png_, info_);
        if (rgb) png_set_filler(png_, 0, PNG_FILLER_AFTER);
        png_write_image(png_, rows);
        png_write_end(png_, nullptr);
        return true;
    }

    const char* Failure() const { return output_.error.text; }
    Bytes TakeFile() { return std::move(output_.file); }

private:
    PngOutput output_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// ---- JPEG

// Segments that have a length; those without stand alone, and bytes between segments are the
// scans' data.
bool HasLength(std::uint8_t marker) {
    const bool standsAlone = marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
    return !standsAlone;
}

// The library skips what a segment claims, and a segment that claims more than is left would end
// the picture early in a way that hides the reason.
void CheckJpegSegments(ByteView file) {
    constexpr std::uint8_t kEnd = 0xD9;
    for (std::size_t at = 2; at < file.size();) {
        if (file[at++] != 0xFF) continue;
        while (at < file.size() && file[at] == 0xFF) ++at;
        if (at == file.size()) return;
        const std::uint8_t marker = file[at++];
        if (marker == kEnd) return;
        if (!HasLength(marker)) continue;
        const std::size_t left = file.size() - at;
        if (left < 2) throw Error(fmt::format("the JPEG ends in its segment 0xFF{:02X}", marker));
        const std::int64_t length = BigEndian(file, at, 2);
        if (length > static_cast<std::int64_t>(left)) {
            throw Error(
                fmt::format("the JPEG's segment 0xFF{:02X} claims {} bytes, and only {} are left",
                            marker, length, left));
        }
        at += std::max<std::int64_t>(length, 2);
    }
}

// The JPEG library's longjmp is its only road out of a failure. No C++ object with a destructor
// lives between the setjmp and the calls that may jump.
struct JpegFailure {
    // First, so that the library's pointer to it is one to the whole.
    jpeg_error_mgr manager;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

JpegFailure& FailureOf(j_common_ptr info) { return *reinterpret_cast<JpegFailure*>(info->err); }

[[noreturn]] void JumpOut(j_common_ptr info) {
    auto& failure = FailureOf(info);
    info->err->format_message(info, failure.message);
    std::longjmp(failure.jump, 1);
}

// Every scan of a progressive picture goes over all of it: a small file of thousands of empty
// scans would take minutes. Real ones have a dozen or so.
constexpr int kMostScans = 100;

void CountScans(j_common_ptr info) {
    auto& decompress = *reinterpret_cast<j_decompress_ptr>(info);
    if (decompress.input_scan_number <= kMostScans) return;
    auto& failure = FailureOf(info);
    std::snprintf(failure.message, sizeof failure.message, "it has more than %d scans", kMostScans);
    std::longjmp(failure.jump, 1);
}

// Besides the pixels, the library may take as much again for a progressive picture's
// coefficients, and a little for its tables and rows.
std::int64_t JpegWorkingMemory(std::int64_t width, std::int64_t height) {
    return width * height * std::int64_t{sizeof(Color32)} + (16 << 20);
}

class JpegReading {
public:
    JpegReading() {
        info_.err = jpeg_std_error(&failure_.manager);
        failure_.manager.error_exit = JumpOut;
        // Warnings, of damaged data that the library makes good, are not worth a line.
        failure_.manager.output_message = [](j_common_ptr) {};
        failure_.progress.progress_monitor = CountScans;
    }
    ~JpegReading() { jpeg_destroy_decompress(&info_); }
    JpegReading(const JpegReading&) = delete;
    JpegReading& operator=(const JpegReading&) = delete;

    // False, with the library's reason, for a header that it cannot read.
    bool ReadHeader(ByteView file) {
        if (setjmp(failure_.jump)) return false;
        jpeg_create_decompress(&info_);
        info_.progress = &failure_.progress;
        jpeg_mem_src(&info_, file.data(), static_cast<unsigned long>(file.size()));
        jpeg_read_header(&info_, TRUE);
        return true;
    }

    bool IsCmyk() const {
        return info_.jpeg_color_space == JCS_CMYK || info_.jpeg_color_space == JCS_YCCK;
    }

    // Reads every scan of a progressive picture, within the memory that its size allows.
    bool Start() {
        if (setjmp(failure_.jump)) return false;
        info_.mem->max_memory_to_use = JpegWorkingMemory(Width(), Height());
        info_.out_color_space = IsCmyk() ? JCS_CMYK : JCS_EXT_RGBA;
        jpeg_start_decompress(&info_);
        if (info_.output_width != Width() || info_.output_height != Height() ||
            info_.output_components != 4) {
            std::snprintf(failure_.message, sizeof failure_.message, "it gives no RGBA pixels");
            std::longjmp(failure_.jump, 1);
        }
        return true;
    }

    bool ReadRows(Picture& picture) {
        if (setjmp(failure_.jump)) return false;
        while (info_.output_scanline < info_.output_height) {
            JSAMPROW row = FileRowOf(picture, static_cast<int>(info_.output_scanline));
            jpeg_read_scanlines(&info_, &row, 1);
        }
        return true;
    }

    // Adobe's programs, which write nearly all CMYK JPEGs, store each ink inverted.
    void CmykToRgba(Picture& picture) const {
        const bool inverted = info_.saw_Adobe_marker;
        for (Color32& pixel : picture.pixels) {
            const auto ink = [&](std::uint8_t value) { return inverted ? 255 - value : value; };
            const int white = 255 - ink(pixel.a);
            const auto channel = [&](std::uint8_t value) {
                return static_cast<std::uint8_t>(((255 - ink(value)) * white + 127) / 255);
            };
            pixel = {channel(pixel.r), channel(pixel.g), channel(pixel.b), 255};
        }
    }

    JDIMENSION Width() const { return info_.image_width; }
    JDIMENSION Height() const { return info_.image_height; }

    [[noreturn]] void Fail(std::string_view what) const {
        if (failure_.manager.msg_code == JERR_NO_BACKING_STORE) {
            throw Error(
                fmt::format("{}: it needs more than the {} MiB that a picture of its size "
                            "may take to decode",
                            what, JpegWorkingMemory(Width(), Height()) >> 20));
        }
        throw Error(fmt::format("{}: {}", what, failure_.message));
    }

private:
    jpeg_decompress_struct info_{};
    JpegFailure failure_{};
};

Picture DecodeJpeg(ByteView file) {
    CheckJpegSegments(file);
    JpegReading reading;
    if (!reading.ReadHeader(file)) reading.Fail("the JPEG's header does not read");
    CheckDecodedSize(reading.Width(), reading.Height());
    if (!reading.Start()) reading.Fail("the JPEG does not decode");
    Picture picture(static_cast<int>(reading.Width()), static_cast<int>(reading.Height()));
    if (!reading.ReadRows(picture)) reading.Fail("the JPEG does not decode");
    if (reading.IsCmyk()) reading.CmykToRgba(picture);
    return picture;
}

}  // namespace

Picture::Picture(int w, int h, Color32 fill) : width(w), height(h) {
    CheckSize(w, h);
    pixels.assign(static_cast<std::size_t>(w) * h, fill);
}

Picture DecodePicture(ByteView file) {
    if (StartsWith(file, {0x89, 'P', 'N', 'G'})) return DecodePng(file);
    if (StartsWith(file, {0xFF, 0xD8})) return DecodeJpeg(file);
    throw Error("not a whole PNG or JPEG picture");
}

Bytes EncodePng(const Picture& picture, PngChannels channels) {
    CheckSize(picture.width, picture.height);
    // The library only reads the rows: it copies each before it changes anything.
    Picture& rowsOf = const_cast<Picture&>(picture);
    std::vector<png_bytep> rows(picture.height);
    for (int y = 0; y < picture.height; ++y) rows[y] = FileRowOf(rowsOf, y);
    PngWriting writing;
    if (!writing.Write(picture.width, picture.height, channels, rows.data())) {
        throw Error(fmt::format("cannot encode a picture: {}", writing.Failure()));
    }
    return writing.TakeFile();
}

}  // namespace tarvo::engine

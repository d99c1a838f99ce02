#include "framework/core/lua_zip_helper.h"

#define ZLIB_CONST
#include <zlib.h>

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <istream>
#include <limits>
#include <ostream>

#include "engine/base/c_handle.h"
#include "engine/base/files.h"

namespace tarvo {
namespace {

constexpr int kGzipWindow = MAX_WBITS + 16;
constexpr std::size_t kPiece = 4096;

// Gives nothing unless the stream comes to its proper end.
std::optional<Bytes> Pump(z_stream& stream, ByteView in, int (*step)(z_streamp, int), int flush) {
    if (in.size() > std::numeric_limits<uInt>::max()) return std::nullopt;
    stream.next_in = in.data();
    stream.avail_in = static_cast<uInt>(in.size());
    Bytes out;
    int status = Z_OK;
    while (status == Z_OK) {
        out.resize(stream.total_out + kPiece);
        stream.next_out = out.data() + stream.total_out;
        stream.avail_out = kPiece;
        status = step(&stream, flush);
    }
    if (status != Z_STREAM_END) return std::nullopt;
    out.resize(stream.total_out);
    return out;
}

std::size_t LittleEndian32(ByteView bytes) {
    std::size_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) value = value << 8 | bytes[i];
    return value;
}

// Decodes the whole stream into `out` as far as it goes, counts the rest, and gives the size.
std::size_t Inflate(ByteView gz, Bytes& out, std::size_t largest) {
    if (gz.size() > std::numeric_limits<uInt>::max()) throw Error("the data is too long");
    z_stream stream{};
    inflateInit2(&stream, kGzipWindow);
    const CHandle<z_stream, inflateEnd> opened(&stream);
    stream.next_in = gz.data();
    stream.avail_in = static_cast<uInt>(gz.size());
    std::array<std::uint8_t, kPiece> beyond;
    int status = Z_OK;
    do {
        const std::size_t done = stream.total_out;
        const bool fits = done < out.size();
        stream.next_out = fits ? out.data() + done : beyond.data();
        constexpr std::size_t kLongestStep = 1 << 30;
        stream.avail_out =
            static_cast<uInt>(fits ? std::min(out.size() - done, kLongestStep) : beyond.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (stream.total_out > largest) {
            throw Error(fmt::format("it decodes to more than the {} bytes allowed", largest));
        }
    } while (status == Z_OK);
    if (status != Z_STREAM_END) throw Error("the data is not a whole gzip stream");
    return stream.total_out;
}

}  // namespace

Bytes LuaZipHelper::GetDecompressBytes(ByteView gz, std::size_t largest) {
    // A whole stream ends with its size (modulo 4 GiB), which zlib checks. Trusted only as far as
    // deflate can compress, it sizes the buffer of every honest stream exactly.
    constexpr std::size_t kBestRatio = 1032;
    const std::size_t stated = gz.size() >= 4 ? LittleEndian32(gz.last(4)) : 0;
    Bytes out(std::min({stated, largest, gz.size() * kBestRatio}));
    const std::size_t size = Inflate(gz, out, largest);
    if (size > out.size()) {
        // What the stream states was not its size: the bytes are known now, and decoded again.
        out.assign(size, 0);
        Inflate(gz, out, largest);
    }
    out.resize(size);
    return out;
}

Bytes LuaZipHelper::GetCompressBytes(ByteView data) {
    constexpr int kMemoryLevel = 8;
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindow, kMemoryLevel,
                 Z_DEFAULT_STRATEGY);
    const CHandle<z_stream, deflateEnd> opened(&stream);
    if (auto gz = Pump(stream, data, deflate, Z_FINISH)) return std::move(*gz);
    throw Error("the data cannot be compressed");
}

bool LuaZipHelper::ZipFile(const std::string& from, const std::string& to) {
    WriteFile(to, GetCompressBytes(ReadFile(from)));
    return true;
}

void LuaZipHelper::CopyStream(std::istream& in, std::ostream& out) {
    std::array<char, kPiece> piece;
    while (in.read(piece.data(), piece.size()).gcount() > 0) out.write(piece.data(), in.gcount());
}

}  // namespace tarvo

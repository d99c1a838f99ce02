#include "framework/core/lua_zip_helper.h"

#define ZLIB_CONST
#include <zlib.h>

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

}  // namespace

Bytes LuaZipHelper::GetDecompressBytes(ByteView gz) {
    z_stream stream{};
    inflateInit2(&stream, kGzipWindow);
    const CHandle<z_stream, inflateEnd> opened(&stream);
    if (auto data = Pump(stream, gz, inflate, Z_NO_FLUSH)) return std::move(*data);
    throw Error("the data is not a whole gzip stream");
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

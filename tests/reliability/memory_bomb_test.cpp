// Content from outside that asks for gigabytes, given to the real player through a real web server:
// each is a clear error, and the player's memory stays near its normal peak.

#include <fmt/core.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>

#include "build_limits.h"
#include "build_settings.h"
#include "engine/base/files.h"
#include "engine/content/archive.h"
#include "framework/core/custom_cryptograph.h"
#include "framework/core/script_file.h"
#include "tests/support/labels.h"
#include "tests/support/picture_files.h"
#include "tests/support/test_app.h"
#include "tests/support/web_server.h"

namespace tarvo {
namespace {

constexpr std::int64_t kMebibyte = 1 << 20;
// Well under the 256 MiB that the player may take beyond its normal peak.
constexpr std::int64_t kAllowance = 64 * kMebibyte;

void AppendBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendLittleEndian(Bytes& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

struct Deflated {
    Bytes data;
    std::uint32_t crc = 0;
};

// `size` zero bytes, deflated in pieces: raw for a negative `windowBits`, in a gzip stream past 16,
// else in a zlib stream.
Deflated DeflateZeros(std::int64_t size, int windowBits) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    const Bytes zeros(kMebibyte, 0);
    Bytes out(1 << 16);
    Deflated deflated;
    deflated.crc = crc32(0, nullptr, 0);
    for (std::int64_t left = size; left >= 0;) {
        const auto piece = static_cast<uInt>(std::min<std::int64_t>(left, kMebibyte));
        stream.next_in = const_cast<Bytef*>(zeros.data());
        stream.avail_in = piece;
        deflated.crc = crc32(deflated.crc, zeros.data(), piece);
        left -= piece;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int status = Z_OK;
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            status = deflate(&stream, flush);
            deflated.data.insert(deflated.data.end(), out.data(), stream.next_out);
        } while (stream.avail_out == 0);
        if (status == Z_STREAM_END) break;
    }
    deflateEnd(&stream);
    return deflated;
}

// A square RGBA picture of transparent black.
std::string PngOfZeros(std::uint32_t side) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto chunk = [&](std::string_view type, const Bytes& data) {
        AppendBigEndian(png, static_cast<std::uint32_t>(data.size()));
        Bytes typed(type.begin(), type.end());
        typed.insert(typed.end(), data.begin(), data.end());
        png.insert(png.end(), typed.begin(), typed.end());
        AppendBigEndian(png, crc32(0, typed.data(), static_cast<uInt>(typed.size())));
    };
    Bytes header;
    AppendBigEndian(header, side);
    AppendBigEndian(header, side);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", header);
    // Each row is its filter byte, 0, and its pixels.
    chunk("IDAT", DeflateZeros(std::int64_t{side} * (side * 4 + 1), MAX_WBITS).data);
    chunk("IEND", {});
    return std::string(AsText(png));
}

// Its start, its restart markers and its end.
Bytes Frameless(Bytes jpeg) {
    jpeg.resize(18);
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

// A zip archive of one file of `size` zero bytes.
std::string ZipOfZeros(const std::string& name, std::uint32_t size) {
    const Deflated file = DeflateZeros(size, -MAX_WBITS);
    const auto describe = [&](Bytes& out) {
        AppendLittleEndian(out, 20, 2);          // the version needed
        AppendLittleEndian(out, 0, 2);           // flags
        AppendLittleEndian(out, 8, 2);           // deflated
        AppendLittleEndian(out, 0x21 << 16, 4);  // 1 January 1980
        AppendLittleEndian(out, file.crc, 4);
        AppendLittleEndian(out, file.data.size(), 4);
        AppendLittleEndian(out, size, 4);
        AppendLittleEndian(out, name.size(), 2);
        AppendLittleEndian(out, 0, 2);  // no extra field
    };
    Bytes zip;
    AppendLittleEndian(zip, 0x04034b50, 4);
    describe(zip);
    zip.insert(zip.end(), name.begin(), name.end());
    zip.insert(zip.end(), file.data.begin(), file.data.end());
    const std::size_t directory = zip.size();
    AppendLittleEndian(zip, 0x02014b50, 4);
    AppendLittleEndian(zip, 20, 2);  // made by
    describe(zip);
    AppendLittleEndian(zip, 0, 6);  // no comment, the first disk, no internal attributes
    AppendLittleEndian(zip, 0, 4);  // no external attributes
    AppendLittleEndian(zip, 0, 4);  // where the file begins
    zip.insert(zip.end(), name.begin(), name.end());
    const std::size_t directorySize = zip.size() - directory;
    AppendLittleEndian(zip, 0x06054b50, 4);
    AppendLittleEndian(zip, 0, 4);
    AppendLittleEndian(zip, 1, 2);
    AppendLittleEndian(zip, 1, 2);
    AppendLittleEndian(zip, directorySize, 4);
    AppendLittleEndian(zip, directory, 4);
    AppendLittleEndian(zip, 0, 2);
    return std::string(AsText(zip));
}

constexpr std::string_view kLauncher = R"(
    HTTPLoader.LoadAssetBundle({HOST}, NAME, function(bundle)
        print("loaded " .. tostring(bundle:LoadAsset(ASSET) ~= nil))
        Engine.Timer.After(0.25, function() Engine.App.Quit(0) end)
    end, function() print("refused") Engine.App.Quit(3) end))";

const TestLabel kMemoryBombStartsThreads("MemoryBomb", kStartsThreads);

TEST(MemoryBomb, AHugePictureOrFileInABundleIsAnErrorThatTakesLittleMemory) {
    WebServer web;
    const auto load = [&](const std::string& name, const std::string& asset, std::string bundle) {
        web.Serve("/" + name, {.body = std::move(bundle)});
        const TestApp app(fmt::format("HOST, NAME, ASSET = '{}', '{}', '{}'\n{}", web.Url(), name,
                                      asset, kLauncher));
        return app.Run(200);
    };
    const ProgramResult normal =
        load("fine.ab", "fine",
             std::string(AsText(WriteZip({{"fine.png", ToBytes(SolidPng(64, 64, {}))}}))));
    ASSERT_THAT(normal.output, AllOf(HasNoErrorLine(), HasSubstr("loaded true")));
    const ProgramResult jpeg =
        load("grey.ab", "grey", std::string(AsText(WriteZip({{"grey.jpg", GreyJpeg(64, 48)}}))));
    EXPECT_THAT(jpeg.output, AllOf(HasNoErrorLine(), HasSubstr("loaded true")));

    const struct {
        const char* name;
        const char* asset;
        std::string bundle;
        const char* error;
    } bombs[] = {
        {"picture.ab", "bomb",
         std::string(AsText(WriteZip({{"bomb.png", ToBytes(PngOfZeros(16384))}}))),
         "a picture of 16384 x 16384 is larger than the 4096 x 4096"},
        {"jpeg.ab", "bomb", std::string(AsText(WriteZip({{"bomb.jpg", GreyJpeg(16384, 16384)}}))),
         "a picture of 16384 x 16384 is larger than the 4096 x 4096"},
        {"header.ab", "frameless",
         std::string(AsText(WriteZip({{"frameless.jpg", Frameless(GreyJpeg(64, 48))}}))),
         "the JPEG's header does not read: JPEG datastream contains no image"},
        {"entry.ab", "big", ZipOfZeros("big.txt", 3'000'000'000),
         "is 3000000000 bytes, more than the"},
    };
    fmt::print("The player's peak memory: {} MiB normally\n", normal.peakMemory / kMebibyte);
    for (const auto& bomb : bombs) {
        const ProgramResult run = load(bomb.name, bomb.asset, bomb.bundle);
        fmt::print("{} MiB with {} ({} bytes)\n", run.peakMemory / kMebibyte, bomb.name,
                   bomb.bundle.size());
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_THAT(run.output, AllOf(HasSubstr(bomb.error), HasSubstr("loaded false")));
        if (kPeakMemoryTells) {
            EXPECT_LT(run.peakMemory - normal.peakMemory, kAllowance) << bomb.name;
        }
    }
}

// A whole gzip stream of `mebibytes` MiB of zero bytes, made in a moment: a flush that forgets the
// history ends each MiB, so the deflated bytes of one stand for all but the last.
Bytes GzipOfZeros(std::int64_t mebibytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, MAX_WBITS + 16, 9, Z_DEFAULT_STRATEGY);
    const Bytes zeros(kMebibyte, 0);
    const auto deflated = [&](int flush) {
        Bytes out(kMebibyte);
        stream.next_in = const_cast<Bytef*>(zeros.data());
        stream.avail_in = static_cast<uInt>(zeros.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, flush);
        out.resize(out.size() - stream.avail_out);
        return out;
    };
    Bytes gz = deflated(Z_FULL_FLUSH);
    const Bytes again = deflated(Z_FULL_FLUSH);
    for (std::int64_t i = 2; i < mebibytes; ++i) gz.insert(gz.end(), again.begin(), again.end());
    const Bytes last = deflated(Z_FINISH);
    deflateEnd(&stream);
    // The trailer that zlib wrote counts three MiB.
    gz.insert(gz.end(), last.begin(), last.end() - 8);
    const uLong one = crc32(0, zeros.data(), static_cast<uInt>(zeros.size()));
    uLong crc = crc32(0, nullptr, 0);
    for (std::int64_t i = 0; i < mebibytes; ++i) crc = crc32_combine(crc, one, kMebibyte);
    AppendLittleEndian(gz, crc, 4);
    AppendLittleEndian(gz, mebibytes * kMebibyte, 4);
    return gz;
}

// What the player's launcher decodes to. A lie about its own size, at the end of the stream, is of
// no help.
Bytes ScriptBomb(std::int64_t mebibytes, std::optional<std::uint32_t> statedSize = std::nullopt) {
    Bytes file = GzipOfZeros(mebibytes);
    if (statedSize) {
        file.resize(file.size() - 4);
        AppendLittleEndian(file, *statedSize, 4);
    }
    CustomCryptograph::Encrypt(file, settings::kScriptKey);
    return file;
}

TEST(MemoryBomb, AScriptThatDecodesToGigabytesIsRefusedWithinItsBound) {
    constexpr std::int64_t kBound = settings::kMaxScriptSize;
    const std::string downloaded = "data/2a392e3938232f/" + ScriptFileName("launcher");
    const Bytes bomb = ScriptBomb(4096);
    const struct {
        const char* name;
        std::string file;
        Bytes content;
        int status;
        const char* runs;
        // Stated at the bound, the size is believed, and the buffer for it taken.
        std::int64_t allowance;
    } cases[] = {
        {"a downloaded bomb", downloaded, bomb, 0, "shipped", kAllowance},
        {"a bomb stating the bound", downloaded,
         ScriptBomb(2 * kBound / kMebibyte, static_cast<std::uint32_t>(kBound)), 0, "shipped",
         kBound + kAllowance},
        {"a shipped bomb", ScriptFileName("launcher"), bomb, 1, "the scripts cannot start",
         kAllowance},
    };
    const TestApp plain("print('shipped')");
    const ProgramResult normal = plain.Run(10);
    ASSERT_THAT(normal.output, AllOf(HasNoErrorLine(), HasSubstr("shipped")));
    fmt::print("The player's peak memory: {} MiB normally\n", normal.peakMemory / kMebibyte);
    for (const auto& bomb : cases) {
        const TestApp app("print('shipped')");
        app.Pack();
        if (bomb.file == downloaded) {
            app.folder.Write(bomb.file, AsText(bomb.content));
        } else {
            const std::string resources = app.folder.Path("app/resources.zip");
            Archive::Files files;
            for (const auto archive = Archive::OpenZip(resources);
                 const auto& name : archive->Names())
                files[name] = archive->Read(name);
            files.at(bomb.file) = bomb.content;
            WriteFile(resources, WriteZip(files));
        }
        const ProgramResult run = app.Run(10);
        fmt::print("{} MiB with {} ({} bytes)\n", run.peakMemory / kMebibyte, bomb.name,
                   bomb.content.size());
        EXPECT_EQ(run.status, bomb.status) << bomb.name;
        EXPECT_THAT(run.output,
                    AllOf(HasSubstr(fmt::format("decodes to more than the {} bytes", kBound)),
                          HasSubstr(bomb.runs)))
            << bomb.name;
        if (kPeakMemoryTells) {
            EXPECT_LT(run.peakMemory - normal.peakMemory, bomb.allowance) << bomb.name;
        }
    }
}

// Text from outside that the JSON parser reads, 60 MB of newlines before a valid end or a bad one:
// the parser once kept all it read between two tokens and quoted it eight times over.
TEST(MemoryBomb, JsonThatFailsAfterMegabytesOfSpaceCostsNoMoreThanJsonThatParses) {
    constexpr std::size_t kSpace = 60'000'000;
    WebServer web;
    const struct {
        const char* road;
        std::string valid;
        std::string bad;
        std::string launcher;
    } roads[] = {
        {"LuaJson.decode", "[1]", "x",
         "local t = LuaJson.decode(string.rep('\\n', {SPACE}) .. '{END}')\n"
         "print('decoded ' .. tostring(t ~= nil))"},
        {"an atlas in a bundle", R"({"sprites": {}})", "x",
         "HTTPLoader.LoadAssetBundle({{'{HOST}'}}, '{NAME}', function(bundle)\n"
         "    print('opened') Engine.App.Quit(0)\n"
         "end, function() print('refused') Engine.App.Quit(0) end)"},
    };
    for (const auto& road : roads) {
        std::vector<ProgramResult> runs;
        for (const std::string& end : {road.valid, road.bad}) {
            const std::string name = fmt::format("sheet{}.ab", runs.size());
            std::string text(kSpace, '\n');
            text += end;
            web.Serve("/" + name,
                      {.body = std::string(AsText(WriteZip({{"sheet.atlas", ToBytes(text)}})))});
            const TestApp app(fmt::format(fmt::runtime(road.launcher), fmt::arg("SPACE", kSpace),
                                          fmt::arg("END", end), fmt::arg("HOST", web.Url()),
                                          fmt::arg("NAME", name)));
            runs.push_back(app.Run(10));
            fmt::print("{} ending in {}: {} MiB, {:.2f} s of CPU\n", road.road, end,
                       runs.back().peakMemory / kMebibyte, runs.back().cpuSeconds);
            EXPECT_EQ(runs.back().status, 0) << runs.back().output;
        }
        const ProgramResult& failed = runs[1];
        EXPECT_THAT(runs[0].output,
                    AllOf(HasNoErrorLine(),
                          testing::AnyOf(HasSubstr("decoded true"), HasSubstr("opened"))));
        EXPECT_THAT(failed.output,
                    testing::AnyOf(
                        HasSubstr("decoded false"),
                        AllOf(HasSubstr("refused"),
                              HasSubstr("sheet.atlas: parse error at line 60000001, column 1"))));
        // Its message quotes a short stretch at most.
        EXPECT_LT(failed.output.size(), 1000u) << road.road;
        if (kPeakMemoryTells) {
            EXPECT_LT(failed.peakMemory - runs[0].peakMemory, 8 * kMebibyte) << road.road;
        }
        // Its CPU, not its time, which a busy machine stretches.
        EXPECT_LT(failed.cpuSeconds, 2 * runs[0].cpuSeconds + 1) << road.road;
    }
}

}  // namespace
}  // namespace tarvo

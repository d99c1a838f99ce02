// Damaged and hostile pictures on every road that the real player takes them by: a shipped bundle,
// downloaded content, a web sprite from a loopback server, and blocking texture loads of an
// address and of a file. Each is one log line with the decoder's reason, in bounded time and
// memory, and a grey picture with a transparent grey has its own colours on every road.

#include <fmt/core.h>

#include <chrono>
#include <ranges>

#include "engine/base/files.h"
#include "engine/content/archive.h"
#include "framework/assets/asset_bundle_path_define.h"
#include "tests/support/labels.h"
#include "tests/support/picture_files.h"
#include "tests/support/test_app.h"
#include "tests/support/web_server.h"

namespace tarvo {
namespace {

constexpr std::int64_t kMebibyte = 1 << 20;
// Far below the GiB that a single picture once took.
constexpr std::int64_t kAllowance = 32 * kMebibyte;

// The label is a namespace-scope object, so it is made before main runs. Its first argument has to
// stay equal to the suite name in the TEST below.
const TestLabel kHostilePictureStartsThreads("HostilePicture", kStartsThreads);

// One damaged picture and what the player must say of it. `file` holds the bytes that the player
// meets, and `reason` is the exact text that its log puts after the picture's name and ": ".
// `extension` keeps its dot because names and addresses are made by plain joining.
struct Hostile {
    const char* name;
    const char* extension;
    Bytes file;
    std::string reason;
    // What the packer takes in its place.
    Bytes stand_in;
};

const PngSamples kSmall{.width = 2, .height = 2, .depth = 8, .samples = {1, 2, 3, 4}};

std::vector<Hostile> HostilePictures() {
    return {
        {"bkgd", ".png", PngClaimingTooMuch("bKGD"),
         "the PNG's chunk bKGD claims 1073741823 bytes, and only 12 are left", PngOf(kSmall)},
        {"itxt", ".png", PngClaimingTooMuch("iTXt"),
         "the PNG's chunk iTXt claims 1073741823 bytes, and only 12 are left", PngOf(kSmall)},
        {"crc", ".png", PngWithABadCrc(kSmall), "the PNG does not decode: IDAT: CRC error",
         PngOf(kSmall)},
        {"ihdr", ".png", PngOf({{"IHDR", PngHeader(2, 2, 3, kGrey)}, {"IEND", {}}}),
         "the PNG does not decode: Invalid IHDR data (after: Invalid bit depth in IHDR)",
         PngOf(kSmall)},
        {"deep", ".jpg", GreyJpeg(8, 8, 12),
         "the JPEG's header does not read: Unsupported JPEG data precision 12", GreyJpeg(8, 8)},
    };
}

// 3 x 3 of 2 bits, interlaced, with grey 1 transparent.
const PngSamples kGreyWithClear{
    .width = 3, .height = 3, .depth = 2, .samples = {0, 1, 2, 3, 0, 1, 2, 3, 1}};
// For a grey PNG, tRNS holds one big-endian 16-bit sample in the picture's own depth: {0, 1} is
// the 2-bit grey 1, not its 8-bit value 85.
const std::vector<PngChunk> kClearGrey{{"tRNS", {0, 1}}};

// As the launcher prints them: the file's rows from the top, each pixel "r,g,b,a".
std::string ExpectedGreyPixels() {
    std::string pixels;
    // Two bits give 0 to 3, and 255 / 3 = 85, so sample 2 becomes " 170,170,170,255". The
    // transparent sample 1 becomes " 85,85,85,0": its colour must survive under an alpha of 0.
    // Each pixel starts with a space, the first too, which matches the space after "loaded" in the
    // launcher's line.
    for (const std::uint16_t grey : kGreyWithClear.samples)
        pixels += fmt::format(" {0},{0},{0},{1}", grey * 85, grey == 1 ? 0 : 255);
    return pixels;
}

// Bundle `name`'s bytes with its picture's in place of those that it was packed with.
Bytes WithPicture(const std::string& bundle, const std::string& entry, const Bytes& picture) {
    Archive::Files files;
    // The archive lives in the loop's own scope, so it is gone before the caller writes the new
    // bytes to the same path.
    for (const auto archive = Archive::OpenZip(bundle); const auto& name : archive->Names())
        files[name] = archive->Read(name);
    // at() throws for a name that the bundle lacks; operator[] would add a second entry and leave
    // the good picture in place.
    files.at(entry) = picture;
    return WriteZip(files);
}

// Loads each in turn, and then each by the blocking loads.
constexpr std::string_view kLauncher = R"(
    local function Pixels(sprite)
        local texture, rect, out = sprite.texture, sprite.rect, {}
        for y = rect.height - 1, 0, -1 do
            for x = 0, rect.width - 1 do
                local c = texture:GetPixel(rect.x + x, rect.y + y)
                local function byte(v) return math.floor(v * 255 + 0.5) end
                out[#out + 1] = string.format("%d,%d,%d,%d", byte(c.r), byte(c.g), byte(c.b),
                                              byte(c.a))
            end
        end
        return table.concat(out, " ")
    end
    local queue = {}
    for _, p in ipairs(PICTURES) do
        queue[#queue + 1] = {"shipped " .. p[1], "s_" .. p[1]}
        queue[#queue + 1] = {"downloaded " .. p[1], "d_" .. p[1]}
        queue[#queue + 1] = {"web " .. p[1], HOST .. "/web/" .. p[1] .. p[2]}
    end
    for _, road in ipairs({{"shipped", "grey"}, {"atlas", "atlas_grey"},
                           {"web", HOST .. "/web/grey.png"}}) do
        queue[#queue + 1] = {road[1] .. " grey", road[2]}
    end
    local function Next(i)
        local item = queue[i]
        if item then
            return Loader.LoadAsset(item[2], function(sprite)
                print(item[1] .. " loaded " .. Pixels(sprite))
                Next(i + 1)
            end, function()
                print(item[1] .. " refused")
                Next(i + 1)
            end, Engine.Sprite)
        end
        for _, p in ipairs(PICTURES) do
            for _, road in ipairs({{"address", HOST .. "/block/"},
                                   {"file", Engine.App.dataFolder .. "/pictures/"}}) do
                local texture = Loader.BlockLoadTexture(road[2] .. p[1] .. p[2])
                print(string.format("blocking %s %s %dx%d", road[1], p[1], texture.width,
                                    texture.height))
            end
        end
        print("all done")
        Engine.App.Quit(0)
    end
    Next(1))";

TEST(HostilePicture, OnEveryRoadIsOneLineWithTheReasonAndAGreyPictureKeepsItsColours) {
    const std::vector<Hostile> pictures = HostilePictures();
    WebServer web;
    std::string list;
    for (const Hostile& picture : pictures) {
        // Makes one entry of a Lua table, such as {'bkgd', '.png'}, and Lua accepts the comma left
        // after the last one.
        list += fmt::format("{{'{}', '{}'}}, ", picture.name, picture.extension);
        for (const char* road : {"/web/", "/block/"})
            web.Serve(road + std::string(picture.name) + picture.extension,
                      {.body = std::string(AsText(picture.file))});
    }
    const Bytes grey = PngOf(kGreyWithClear, true, kClearGrey);
    web.Serve("/web/grey.png", {.body = std::string(AsText(grey))});

    // The launcher goes in as an argument, not as part of the format string, so its many braces
    // need no doubling.
    const TestApp app(fmt::format("HOST, PICTURES = '{}', {{{}}}\n{}", web.Url(), list, kLauncher));
    app.Write("bundles/grey.png", AsText(grey));
    app.Write("bundles/icons/atlas_grey.png", AsText(grey));
    for (const Hostile& picture : pictures) {
        for (const char* prefix : {"s_", "d_"})
            app.Write(fmt::format("bundles/{}{}{}", prefix, picture.name, picture.extension),
                      AsText(picture.stand_in));
    }
    app.Pack();
    const std::string platform = AssetBundlePathDefine::platformHexName();
    for (const Hostile& picture : pictures) {
        const std::string entry = std::string(picture.name) + picture.extension;
        const std::string shipped = app.folder.Path(JoinPath("app/data", platform));
        const std::string own = JoinPath(shipped, BundleFileName("s_" + std::string(picture.name)));
        WriteFile(own, WithPicture(own, "s_" + entry, picture.file));
        const std::string downloaded = BundleFileName("d_" + std::string(picture.name));
        app.folder.Write(
            JoinPath(JoinPath("data", platform), downloaded),
            AsText(WithPicture(JoinPath(shipped, downloaded), "d_" + entry, picture.file)));
        app.folder.Write("data/pictures/" + entry, AsText(picture.file));
    }

    // A player with nothing to load gives the memory that the other run is measured against.
    const TestApp plain("print('shipped')");
    const ProgramResult normal = plain.Run(10);
    // The clock starts after the plain run. A player still busy after a minute is killed, and its
    // status is then not 0.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    const ProgramResult run =
        app.Run(100'000, {}, [&] { return std::chrono::steady_clock::now() > deadline; });
    fmt::print("The player's peak memory: {} MiB normally, {} MiB with the pictures\n",
               normal.peakMemory / kMebibyte, run.peakMemory / kMebibyte);
    ASSERT_EQ(run.status, 0) << run.output;
    // A run that merely used up its frames could also end with 0, so "all done" shows that the
    // queue was finished. By default libpng prints its own messages with "libpng" in front; none
    // may bypass the player's log.
    EXPECT_THAT(run.output, AllOf(HasSubstr("all done"), testing::Not(HasSubstr("libpng"))));

    // Counts lines, not matches: a line that holds the text twice counts once.
    const auto linesWith = [&](const std::string& text) {
        int count = 0;
        for (const auto line : std::views::split(run.output, '\n'))
            count +=
                std::string_view(line.begin(), line.end()).find(text) != std::string_view::npos;
        return count;
    };
    for (const Hostile& picture : pictures) {
        const std::string name = picture.name;
        const std::string entry = name + picture.extension;
        for (const std::string_view road : {"shipped", "downloaded", "web"})
            EXPECT_THAT(run.output, HasSubstr(fmt::format("{} {} refused\n", road, name)));
        // 1x1 is the size of what a blocking load hands back for a refused picture. The headers of
        // "ihdr" and "deep" say 2x2 and 8x8, so it cannot be theirs.
        for (const std::string_view road : {"address", "file"})
            EXPECT_THAT(run.output, HasSubstr(fmt::format("blocking {} {} 1x1\n", road, name)));
        // The one line of each road names the picture and gives the reason.
        for (const std::string& named : {"s_" + entry, "d_" + entry, "/web/" + entry,
                                         "/block/" + entry, "pictures/" + entry}) {
            // The first count allows one line naming the picture, and the second demands that this
            // line carries the reason. The launcher's own lines, such as "web bkgd refused", have
            // no extension and so do not count.
            EXPECT_EQ(linesWith(named), 1) << named << "\n" << run.output;
            EXPECT_EQ(linesWith(named + ": " + picture.reason), 1) << named << "\n" << run.output;
        }
    }
    for (const std::string_view road : {"shipped", "atlas", "web"})
        EXPECT_THAT(run.output,
                    HasSubstr(fmt::format("{} grey loaded{}\n", road, ExpectedGreyPixels())));
    if (kPeakMemoryTells) {
        // Setting aside even one claimed length would take almost 1 GiB, about 32 times the
        // allowance.
        EXPECT_LT(run.peakMemory - normal.peakMemory, kAllowance);
    }
}

}  // namespace
}  // namespace tarvo

/*
 * Lays sprites out on shelves in one or more pages, and writes a JSON index beside the PNG pages.
 * ReadItems decodes and checks the pictures, PageWidth picks one width for all pages, Place gives
 * each item its page and corner, and Paint copies it there with its margin. Place must run before
 * the painting, since it sets where the items go. Items measure themselves with the margin, while
 * the index gives the rectangle without it.
 */
#include "pack/atlas_packer.h"

#include <fmt/core.h>

#include <algorithm>
#include <bit>

#include "engine/base/files.h"
#include "engine/content/authored_reader.h"
#include "engine/content/sprite_files.h"
#include "engine/reflect/class.h"
#include "framework/core/prelude.h"

namespace tarvo {
namespace {

// What every GLES 3 device can draw.
constexpr int kPageSide = 2048;
// Each sprite's edge is repeated this far, so that filtering never reaches its neighbour.
constexpr int kMargin = 2;

struct Item {
    std::string name;
    Picture picture;
    Json settings;
    int page = 0;
    int x = 0;
    int y = 0;

    int Width() const { return picture.width + 2 * kMargin; }
    int Height() const { return picture.height + 2 * kMargin; }
};

// Filling a SpriteSettings only checks the file; the JSON itself is returned, and its keys go into
// the atlas index.
Json ReadSettings(ByteView file) {
    Json json = ParseJson(DecodeText(file));
    SpriteSettings checked;
    TypeOf<SpriteSettings>();
    AuthoredReader(nullptr).Fill(checked, json, "");
    return json;
}

std::vector<Item> ReadItems(const Archive::Files& files, const std::string& origin) {
    std::vector<Item> items;
    for (const auto& [file, content] : files) {
        if (file.ends_with(".meta") && files.contains(AssetNameOf(file))) continue;
        const std::string path = JoinPath(origin, file);
        Item item{AssetNameOf(std::string(FileNameOf(file))),
                  NamingFailure(path, [&bytes = content] { return DecodePicture(bytes); }),
                  Json::object()};
        if (const auto meta = files.find(file + ".meta"); meta != files.end()) {
            item.settings =
                NamingFailure(path + ".meta", [&] { return ReadSettings(meta->second); });
        }
        // With both margins counted, the longest side a picture can have is 2044.
        if (std::max(item.Width(), item.Height()) > kPageSide) {
            throw Error(path + ": it is too large for an atlas; make it a bundle of its own");
        }
        // Names lack the folder, so icons/a.png and old/a.png would share one index entry.
        if (std::ranges::count(items, item.name, &Item::name) > 0) {
            throw Error(fmt::format("{}: another sprite is named \"{}\" too", path, item.name));
        }
        items.push_back(std::move(item));
    }
    return items;
}

// About as wide as all of them would be in a square.
int PageWidth(const std::vector<Item>& items) {
    double area = 0;
    int widest = 1;
    for (const Item& item : items) {
        area += item.Width() * item.Height();
        widest = std::max(widest, item.Width());
    }
    const auto wanted = static_cast<unsigned>(std::max(widest, CeilToInt(std::sqrt(area))));
    // A total area of 90000 gives a side of 300 and a width of 512. The cap cannot cut below the
    // widest item, as ReadItems refuses one wider than a page.
    return std::min(static_cast<int>(std::bit_ceil(wanted)), kPageSide);
}

// Fills shelves, the tallest items first. Gives the height of each page.
std::vector<int> Place(std::vector<Item>& items, int pageWidth) {
    std::ranges::stable_sort(items, std::greater(), &Item::Height);
    std::vector<int> heights;
    // Starts full, so that the first item opens a shelf and a page.
    int x = pageWidth;
    int shelf = 0;
    for (Item& item : items) {
        if (x + item.Width() > pageWidth) {
            if (heights.empty() || heights.back() + item.Height() > kPageSide) heights.push_back(0);
            x = 0;
            // The first item on a shelf is its tallest, so it sets the height. At width 256, items
            // of 100x50, 100x40 and 100x30 go to (0, 0), (100, 0) and (0, 50), and the page is 80
            // high.
            shelf = std::exchange(heights.back(), heights.back() + item.Height());
        }
        item.page = static_cast<int>(heights.size()) - 1;
        item.x = std::exchange(x, x + item.Width());
        item.y = shelf;
    }
    return heights;
}

void Paint(const Item& item, Picture& page) {
    for (int y = 0; y < item.Height(); ++y) {
        for (int x = 0; x < item.Width(); ++x) {
            // Clamping repeats the edge: for a picture 10 wide, x runs from 0 to 13 and reads
            // columns 0, 0, 0, 1 and so on to 9, 9, 9.
            page.At(item.x + x, item.y + y) =
                item.picture.At(Clamp(x - kMargin, 0, item.picture.width - 1),
                                Clamp(y - kMargin, 0, item.picture.height - 1));
        }
    }
}

}  // namespace

Archive::Files PackAtlas(const std::string& name, const Archive::Files& pictures,
                         const std::string& origin) {
    std::vector<Item> items = ReadItems(pictures, origin);
    const int width = PageWidth(items);
    std::vector<Picture> pages;
    for (const int height : Place(items, width)) pages.emplace_back(width, height);

    Json sprites = Json::object();
    for (const Item& item : items) {
        Paint(item, pages[item.page]);
        // The settings go in first, so that the page and rect set below win over keys of those
        // names in a .meta.
        Json& entry = sprites[item.name] = item.settings;
        entry["page"] = item.page;
        entry["rect"] = {item.x + kMargin, item.y + kMargin, item.picture.width,
                         item.picture.height};
    }

    Archive::Files files{{name + ".atlas", ToBytes(ToText({{"sprites", sprites}}))}};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        files[fmt::format("{}.atlas.{}.png", name, i)] = EncodePng(pages[i]);
    }
    return files;
}

}  // namespace tarvo

/*
 * Decodes text with picture markers into plain text plus a list of pictures, and lays child images
 * over the gaps left for them. Setting the source only stores it and drops the cached result; the
 * next measurement or mesh decodes it through ShowDecoded. FillMesh then copies the picture list,
 * the base class fills the mesh and calls OnArranged, which reads the pictures' places from the
 * vertices, and OnLateUpdate moves the images there. The order matters, since each step reads what
 * the one before left in the shared members.
 */
#include "framework/ui/text/rich_text.h"

#include <fmt/core.h>

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cwctype>

#include "engine/base/utf.h"
#include "engine/reflect/class.h"
#include "engine/ui/text/arabic_shaper.h"
#include "framework/ui/text/emoji_decoder.h"

namespace tarvo {
namespace {

using Pictures = std::vector<RichTextPicItem>;

// A blank as wide as the font size in the distance-field layout, which is also the width of the
// square picture that covers it.
constexpr char16_t kPlaceholder = u'\u3000';
constexpr const char* kFallbackPicture = "d83cdf07";

// Unicode's own lower case, whatever the device's locale says.
char32_t LowerCaseOf(char32_t character) {
    // Null where the platform lacks this locale; then A to Z alone are lowered.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (!unicode)
        return character >= U'A' && character <= U'Z' ? character - U'A' + U'a' : character;
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(character), unicode));
}

std::string LowerCaseOf(std::string_view text) {
    const std::u16string units = ToUtf16(text);
    std::u16string lower;
    for (std::size_t at = 0; at < units.size();) {
        const char32_t character = FirstCharacter(std::u16string_view(units).substr(at));
        at += UnitCount(character);
        AppendCharacter(LowerCaseOf(character), lower);
    }
    return ToUtf8(lower);
}

// Players' chat comes through here, so a name must never be a path or a web address.
std::string SpriteNameOf(std::string_view written) {
    std::string name;
    // Spaces vanish, and a refused byte discards the whole name: "My Icon" gives "myicon", "a/b"
    // the fallback. Bytes of 0x80 and above pass, so UTF-8 names beyond ASCII survive.
    for (const std::uint8_t c : AsBytes(written)) {
        if (c < ' ' || c == 0x7F || c == '/' || c == '\\' || c == ':') return kFallbackPicture;
        if (c != ' ') name += static_cast<char>(c);
    }
    return LowerCaseOf(name);
}

// 0 unless it is one integer, which white space may surround but not split.
int OffsetOf(std::string_view text) {
    constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == text.npos) return 0;
    text = text.substr(first, text.find_last_not_of(kWhiteSpace) + 1 - first);
    // from_chars takes a minus but no plus, so one plus is cut off here; the next line then turns
    // down "+-4", which would otherwise read as -4.
    const std::string_view digits = text.substr(text.starts_with('+'));
    if (digits.size() < text.size() && digits.starts_with('-')) return 0;
    int offset = 0;
    // The end must be reached, so "4 5" gives 0. A number too large for int reaches it too, but
    // from_chars then leaves the offset at its initial 0.
    return std::from_chars(digits.begin(), digits.end(), offset).ptr == digits.end() ? offset : 0;
}

RichTextPicItem PictureOf(const std::string& content, std::size_t index) {
    const std::size_t comma = content.find(',');
    return {.index = static_cast<int>(index),
            .spriteName = SpriteNameOf(content.substr(0, comma)),
            .offsetY = comma == std::string::npos ? 0 : OffsetOf(content.substr(comma + 1))};
}

std::string Decode(std::string_view source, Pictures& pictures) {
    const std::u16string units = ToUtf16(source);
    std::u16string shown;
    pictures.clear();
    for (std::u16string_view rest = units;;) {
        const std::size_t open = rest.find(RichText::CHAR);
        shown += rest.substr(0, open);
        const std::size_t close = open == rest.npos ? open : rest.find(RichText::CHAR, open + 1);
        if (close == rest.npos) return ToUtf8(shown);
        const std::u16string_view content = rest.substr(open + 1, close - open - 1);
        // The index is taken before the placeholder is added, and so is the placeholder's own:
        // "a≙smile≙b" gives index 1 in a text of three units.
        if (!content.empty()) pictures.push_back(PictureOf(ToUtf8(content), shown.size()));
        shown += content.empty() ? RichText::CHAR : kPlaceholder;
        rest.remove_prefix(close + 1);
    }
}

// Shaping joins and reorders, so each placeholder goes through it as a private character of its
// own.
std::string ShapeAround(std::string_view shown, Pictures& pictures) {
    constexpr char16_t kFirstPrivate = 0xE000;
    constexpr std::size_t kPrivateCount = 0x1900;
    // There is one private unit for each picture, so pictures beyond 6400 are dropped; their
    // placeholders stay as blanks.
    pictures.resize(std::min(pictures.size(), kPrivateCount));
    const auto isStandIn = [&](char16_t unit) {
        return unit >= kFirstPrivate && unit < kFirstPrivate + pictures.size();
    };
    std::u16string units = ToUtf16(shown);
    // Private units that the text itself brought must go first, or the loop after shaping would
    // take them for pictures.
    std::ranges::replace_if(units, isStandIn, kReplacementCharacter);
    for (std::size_t i = 0; i < pictures.size(); ++i) units[pictures[i].index] = kFirstPrivate + i;

    units = ToUtf16(ShapeArabic(ToUtf8(units)));
    for (int i = 0; i < std::ssize(units); ++i) {
        // The unit's value tells which picture it is, wherever shaping moved it: 0xE002 is the
        // third in the list.
        if (isStandIn(units[i]))
            pictures[std::exchange(units[i], kPlaceholder) - kFirstPrivate].index = i;
    }
    return ToUtf8(units);
}

}  // namespace

std::string RichTextPicItem::ToString() const {
    return fmt::format("index:{},spriteName:{},picSize:{}", index, spriteName, picSize);
}

void RichText::Describe(Class<RichText>& c) {
    const auto set = [](RichText& self, std::optional<std::string_view> source) {
        self.SetRichText(source.value_or(""));
    };
    c.Base<TText>()
        .Summary(
            "A text with pictures in its lines: \"a≙smile≙b\" shows the sprite smile between a "
            "and b, \"≙smile,-4≙\" shows it 4 units lower, and \"≙≙\" is the marker itself.")
        .Field("CHAR", &CHAR, "the UTF-16 unit of the picture marker, 0x2259 (\"≙\")")
        .Field("images", &RichText::images,
               "the child images that show the pictures, made as needed; those not needed are "
               "hidden and kept")
        .Property("richText", &RichText::GetRichText, set,
                  "the text with its picture markers; what it shows is always this, decoded, "
                  "whatever text was set to")
        .Method("DecodePic", &RichText::DecodePic,
                "the text that a marked text shows, with an ideographic space where each picture "
                "goes; a marker that is not closed drops the rest");
}

void RichText::SetRichText(std::string_view source) {
    if (source == _richText) return;
    _richText = source;
    decoded_.reset();
    SetVerticesDirty();
    SetLayoutDirty();
}

std::string RichText::DecodePic(std::string_view source) {
    // picInfos is about to hold the pictures of a text that may not be _richText, so the cache
    // that belongs to it must go; the next ShowDecoded decodes afresh.
    decoded_.reset();
    return Decode(source, picInfos);
}

// Past the setter, which would ask for yet another mesh.
void RichText::ShowDecoded() {
    isShaped_ = ShapesText();
    // The exchange stands first so that it runs even without a cache. Shaping can move the
    // placeholders, so text and pictures are decoded again when it goes on or off.
    if (std::exchange(isDecodedShaped_, isShaped_) != isShaped_ || !decoded_) {
        const std::string shown = DecodePic(_richText);
        decoded_ = isShaped_ ? ShapeAround(shown, picInfos) : shown;
    }
    text_ = *decoded_;
    UpdateSDFText(text_);
}

void RichText::FillMesh(MeshBuilder& vh) {
    ShowDecoded();
    // Must come before the base call, which fills in the copies by way of OnArranged. picInfos
    // itself never gets a size, so each mesh starts with 0 again.
    placed_ = picInfos;
    TText::FillMesh(vh);
    isNeedRebuild = true;
}

float RichText::PreferredWidth() {
    ShowDecoded();
    return TText::PreferredWidth();
}

float RichText::PreferredHeight() {
    ShowDecoded();
    return TText::PreferredHeight();
}

void RichText::OnArranged(const MeshBuilder& vh, int units) {
    const int size = DrawsFromSDF() ? Format().fontSize : Generator().FontSizeUsed();
    for (RichTextPicItem& picture : placed_) {
        if (picture.index >= units) continue;
        picture.picSize = static_cast<float>(size);
        // A quad has six indices, so the picture at unit 2 reads index 12.
        picture.startPos = vh.vertices[vh.indices[picture.index * 6]].position;
        // The mesh is mirrored only after this call, so the place has to be mirrored here.
        if (isShaped_) picture.startPos.x = Mirrored(picture.startPos.x, picture.picSize);
    }
}

// On copies, because an image that has loaded calls a script back.
void RichText::OnLateUpdate() {
    // Cleared before the work, so that a mesh built during a callback is still seen next time.
    if (!std::exchange(isNeedRebuild, false)) return;
    std::erase(images, Ref<TImage>());
    while (images.size() < placed_.size()) {
        images.push_back(
            SceneObject::CreateUi("rich image", &GetTransform()).AddComponent<TImage>());
    }
    const Pictures pictures = placed_;
    std::size_t i = 0;
    for (const Ref<TImage> image : std::vector(images)) {
        if (image && i < pictures.size()) Place(pictures[i], *image);
        if (image && i >= pictures.size()) image->GetSceneObject().SetActive(false);
        ++i;
    }
}

void RichText::Place(const RichTextPicItem& picture, TImage& image) const {
    const Rect rect = GetTransform().GetRect();
    // With a corner at (10, 20), size 30 and offset -4, the centre is (25, 31).
    const Vector2 centre =
        Vector2(picture.startPos) + picture.picSize / 2 + Vector2(0, picture.offsetY);
    image.GetSceneObject().SetActive(centre.x <= rect.XMax());
    image.GetTransform().SetAnchoredPosition(centre - rect.Center());
    image.SetSpriteName(picture.spriteName);
    image.SetRatioSize(picture.picSize, picture.picSize);
}

void EmojiRichText::Describe(Class<EmojiRichText>& c) {
    c.Base<RichText>().Summary(
        "A RichText whose GetTextSize measures a text with picture markers as it would show.");
}

Vector2 EmojiRichText::GetTextSize(std::string_view text, float maxWidth, float minHeight) {
    // A list of its own, because DecodePic would overwrite the pictures of the text on show.
    Pictures ignored;
    return TText::GetTextSize(Decode(text, ignored), maxWidth, minHeight);
}

void EmojiInputRichText::Describe(Class<EmojiInputRichText>& c) {
    c.Base<EmojiRichText>()
        .Summary(
            "A RichText that shows the emoji of whatever it is given as pictures named after "
            "their UTF-16 units, and other emoji as \"*\"; setting text or richText does it.")
        .Field("ltext", &EmojiInputRichText::ltext,
               "the text as it was given last, before its emoji became markers");
}

void EmojiInputRichText::SetText(std::string_view value) {
    // TText then stops a running count and takes the raw value; the next ShowDecoded writes the
    // decoded text over it.
    SetRichText(value);
    TText::SetText(value);
}

void EmojiInputRichText::SetRichText(std::string_view source) {
    ltext = source;
    RichText::SetRichText(EmojiDecoder().EncodeEmoji(ltext));
}

}  // namespace tarvo

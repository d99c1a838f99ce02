/*
 * Strips link tags from a text before it is measured or drawn, and maps a tap back to the link
 * under it. The tagged text stays the stored one; WithoutLinkTags swaps in a tagless copy for the
 * length of a step, and takes the links apart anew only when the text has changed. Each mesh build
 * clears the link rectangles, OnArranged fills them from the new vertices, and a click is tested
 * against them.
 */
#include "framework/ui/text/url_text.h"

#include "engine/base/scope_exit.h"
#include "engine/base/utf.h"
#include "engine/reflect/class.h"
#include "engine/ui/screen_space.h"

namespace tarvo {
namespace {

// Vertices for each UTF-16 unit in the stream: a link with StartIndex 3 and EndIndex 7 begins at
// vertex 18 and takes 24.
constexpr int CharVertsNum = 6;

Rect MergeRect(Rect a, Rect b) {
    return Rect::FromCorners(glm::min(a.Min(), b.Min()), glm::max(a.Max(), b.Max()));
}

// A character that begins left of the one before it is the first of a row.
void FindRows(std::span<const Vertex> characters, std::vector<Rect>& rows) {
    float previousX = INFINITY;
    for (; !characters.empty(); characters = characters.subspan(CharVertsNum)) {
        const Rect box = TEffectUtils::GetRect(characters.first(CharVertsNum));
        // The infinite start makes the first character open a row. The exchange runs for each
        // character, so the comparison is with its direct predecessor.
        if (box.x < std::exchange(previousX, box.x) || rows.empty()) rows.push_back(box);
        rows.back() = MergeRect(rows.back(), box);
    }
}

}  // namespace

void UrlText::Describe(Class<UrlText>& c) {
    c.Base<TText>()
        .Summary(
            "A text with links: it shows \"<url=WORD>shown text</url>\" as the shown text alone, "
            "and a tap on that reports WORD.")
        .Callback("OnClick", &UrlText::OnClick,
                  "runs with the WORD of the link that is tapped, also on a link over two lines");
}

std::vector<ClickableTextEntry> UrlText::Modify(std::string& text) {
    constexpr std::u16string_view kOpening = u"<url=";
    constexpr std::u16string_view kClosing = u"</url>";
    const std::u16string units = ToUtf16(text);
    std::u16string_view rest = units;
    std::u16string shown;
    std::vector<ClickableTextEntry> spans;
    for (std::size_t open; (open = rest.find(kOpening)) != rest.npos;) {
        const std::size_t word = open + kOpening.size();
        const std::size_t wordEnd = rest.find(u'>', word);
        const std::size_t close = rest.find(kClosing, word);
        // Without a ">" wordEnd is npos, which is above any close, so that case stops here too.
        if (close == rest.npos || wordEnd > close) break;

        ClickableTextEntry& span = spans.emplace_back();
        span.ShowWord = ToUtf8(rest.substr(word, wordEnd - word));
        // "Go <url=A>here</url>!" gives the word A, StartIndex 3 and EndIndex 7 in "Go here!".
        span.StartIndex = static_cast<int>(shown.append(rest.substr(0, open)).size());
        span.EndIndex =
            static_cast<int>(shown.append(rest.substr(wordEnd + 1, close - wordEnd - 1)).size());
        rest.remove_prefix(close + kClosing.size());
    }
    text = ToUtf8(shown.append(rest));
    return spans;
}

template <class Step>
auto UrlText::WithoutLinkTags(Step step) {
    if (text_ != tagged_) {
        plain_ = tagged_ = text_;
        entries = Modify(plain_);
    }
    text_.swap(plain_);
    // Puts the tagged text back once the result is made, also when the step throws.
    const ScopeExit restore([this] { text_.swap(plain_); });
    return step();
}

float UrlText::PreferredWidth() {
    return WithoutLinkTags([this] { return TText::PreferredWidth(); });
}

float UrlText::PreferredHeight() {
    return WithoutLinkTags([this] { return TText::PreferredHeight(); });
}

void UrlText::FillMesh(MeshBuilder& vh) {
    // OnArranged only appends, so the old rows must go first.
    for (ClickableTextEntry& span : entries) span.Rects.clear();
    WithoutLinkTags([&] { TText::FillMesh(vh); });
}

void UrlText::OnArranged(const MeshBuilder& vh, int units) {
    PooledVertices stream;
    vh.ReadStream(*stream);
    for (ClickableTextEntry& span : entries) {
        // Keeps the span within the units that were arranged: with 5 of them, a link from 3 to 7
        // keeps 2.
        const int count = std::min(span.EndIndex, units) - span.StartIndex;
        if (count <= 0) continue;
        FindRows(std::span(*stream).subspan(span.StartIndex * CharVertsNum, count * CharVertsNum),
                 span.Rects);
        for (Rect& row : span.Rects) row.x = isShaped_ ? Mirrored(row.x, row.width) : row.x;
    }
}

void UrlText::OnPointerClick(PointerEvent& event) {
    const auto point = ScreenPointToLocal(GetTransform(), event.position, event.pressCamera.Get());
    if (!OnClick || !point) return;
    for (const ClickableTextEntry& span : entries) {
        for (const Rect& row : span.Rects) {
            if (!row.Contains(*point)) continue;
            // A copy, since the handler may set a new text, and taking that apart replaces the
            // entries that span refers to.
            const std::string word = span.ShowWord;
            Log::Message(word);
            return OnClick(word);
        }
    }
}

}  // namespace tarvo

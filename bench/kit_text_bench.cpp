/*
 * Times the rebuilding of a long label of three kinds: with a distance-field font, with pictures
 * and with links. Each kind is built from 100 repeats of a sentence and from 10, and one template
 * does the work for all of them.
 */
#include "bench/goal.h"
#include "engine/scene/scene.h"
#include "framework/ui/text/rich_text.h"
#include "framework/ui/text/url_text.h"

namespace tarvo {
namespace {

std::shared_ptr<SDFFont> AsciiField() {
    auto font = std::make_shared<SDFFont>();
    font->pointSize = 14;
    // One glyph for each printable ASCII character but the space, codes 33 to 126, all of the same
    // size and advance.
    for (int id = '!'; id <= '~'; ++id) {
        SDFCharInfo& glyph = font->charInfos.emplace_back();
        glyph.id = id;
        glyph.vert = {0, -10, 8, 10};
        glyph.advance = 8;
    }
    font->OnLoaded();
    return font;
}

template <class Label, int kSentences, bool kFromField = false>
void Rebuild(benchmark::State& state) {
    constexpr bool kHasPictures = std::is_same_v<Label, RichText>;
    std::string text;
    for (int i = 0; i < kSentences; ++i)
        text += kHasPictures ? "A few words, and ≙picture≙ too. "
                             : "<color=red>A</color> <url=1>b</url> ";
    Label& label = SceneObject::CreateUi("Label").AddComponent<Label>();
    label.SetFormat(&TextSettings::verticalOverflow, VerticalOverflow::Overflow);
    label.colorType = TTextColorType::Gradient;
    label.isUnderLine = label.isShadow = true;
    if (kFromField) label.SetSdfFont(AsciiField());
    label.SetText(text);
    if constexpr (kHasPictures) label.SetRichText(text);
    // Another colour each time, so that no layout can be reused.
    RunWithoutAllocating(state, [&] {
        // Two rebuilds an iteration. A step ends on black and the next begins on white, so the
        // colour changes across iterations too.
        for (const Color& color : {Color::White(), Color::Black()}) {
            label.SetColor(color);
            label.UpdateGeometry();
        }
    });
    Scene::Clear();
}

// Ten times the text costs 10 times as much if the work is linear, and about 100 times if it is
// quadratic. A limit of 12 tells the two apart.
template <class Label, bool kFromField = false>
Goal Linear(const char* name) {
    return {.name = name,
            .measured = &Rebuild<Label, 100, kFromField>,
            .baseline = &Rebuild<Label, 10, kFromField>,
            .against = "a tenth of it",
            .atMost = 12};
}

const Goals kGoals{Linear<TText, true>("Rebuilding a long distance-field label"),
                   Linear<RichText>("Rebuilding a long label with pictures"),
                   Linear<UrlText>("Rebuilding a long label with links")};

}  // namespace
}  // namespace tarvo

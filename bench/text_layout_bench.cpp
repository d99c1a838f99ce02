#include "bench/goal.h"
#include "engine/scene/scene.h"
#include "engine/ui/text/text.h"
#include "framework/core/prelude.h"

namespace tarvo {
namespace {

template <int kSentences>
void RebuildLabel(benchmark::State& state) {
    std::array<std::string, 2> texts{"a", "b"};
    for (std::string& text : texts) {
        for (int i = 0; i < kSentences; ++i) text += "Some <b>bold</b> words, 还有中文。 ";
    }
    Text& label = SceneObject::CreateUi("Label").AddComponent<Text>();
    label.SetFormat(&TextSettings::verticalOverflow, VerticalOverflow::Overflow);
    RunWithoutAllocating(state, [&] {
        for (const std::string& text : texts) {
            label.SetText(text);
            label.UpdateGeometry();
        }
    });
    Scene::Clear();
}

const Goals kGoals{{.name = "Rebuilding a label of 3,000 characters",
                    .measured = &RebuildLabel<100>,
                    .baseline = &RebuildLabel<10>,
                    .against = "one of 300",
                    .atMost = 12}};

}  // namespace
}  // namespace tarvo

/*
 * Checks how the cost of text grows, by comparing a large case with a small one. IdleLabels lets
 * the first frame do the initial work and then measures frames in which nothing changes, counting
 * any meshes still built. RebuildLabel forces a new layout each time by switching between two
 * texts. Both go through RunWithoutAllocating and clear the scene at the end.
 */
#include "bench/goal.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rebuild.h"
#include "framework/ui/text/t_text.h"

namespace tarvo {
namespace {

template <int kSentences>
void RebuildLabel(benchmark::State& state) {
    // The texts differ in their first letter, so each SetText below brings a real change.
    std::array<std::string, 2> texts{"a", "b"};
    for (std::string& text : texts) {
        // A sentence is 30 characters with its tags, so 100 of them make the 3,000 in the goal's
        // name.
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

template <int kLabels>
void IdleLabels(benchmark::State& state) {
    Canvas& canvas = SceneObject::CreateUi("Canvas").AddComponent<Canvas>();
    for (int i = 0; i < kLabels; ++i) {
        SceneObject::CreateUi("Label", &canvas.GetTransform())
            .AddComponent<TText>()
            .SetText("Idle");
    }
    Frame::Run();
    const std::int64_t meshes = UiRebuild::MeshCount();
    RunWithoutAllocating(state, Frame::Run);
    state.counters["meshes"] = static_cast<double>(UiRebuild::MeshCount() - meshes);
    Scene::Clear();
}

const Goals kGoals{{.name = "A frame with 1,000 unchanged labels",
                    .measured = &IdleLabels<1000>,
                    .baseline = &IdleLabels<1>,
                    .against = "with one",
                    .atMost = 1.5},
                   {.name = "Rebuilding a label of 3,000 characters",
                    .measured = &RebuildLabel<100>,
                    .baseline = &RebuildLabel<10>,
                    .against = "one of 300",
                    .atMost = 12}};

}  // namespace
}  // namespace tarvo

/*
 * Times a frame with 100,000 objects, each with one idle component, against a frame with none, and
 * allows it twice the time, so that idle objects must cost next to nothing.
 */
#include "bench/goal.h"
#include "engine/scene/frame.h"
#include "framework/core/markers.h"

namespace tarvo {
namespace {

template <int kObjects>
void FrameAmongIdleObjects(benchmark::State& state) {
    for (int i = 0; i < kObjects; ++i) SceneObject::Create("idle").AddComponent<DevelopmentTips>();
    RunWithoutAllocating(state, Frame::Run);
    Scene::Clear();
}

const Goals kGoals{{.name = "A frame with 100,000 objects that have no per-frame hook",
                    .measured = &FrameAmongIdleObjects<100'000>,
                    .baseline = &FrameAmongIdleObjects<0>,
                    .against = "an empty frame",
                    .atMost = 2}};

}  // namespace
}  // namespace tarvo

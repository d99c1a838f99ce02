#include "bench/goal.h"
#include "engine/scene/frame.h"
#include "tests/support/sample_game.h"

namespace tarvo {
namespace {

// The screen is so small that rasterising plays no part; the driver's work on each call is counted.
void PlayPage(benchmark::State& state, const char* page) {
    const SampleGame game(30, 60);
    SampleGame::OpenPage(page);
    for (int frame = 0; frame < 10; ++frame) Frame::Run();
    for (auto _ : state) Frame::Run();
}

const Goals kGoals{{.name = "A frame of the sample's graphics page",
                    .measured = [](benchmark::State& state) { PlayPage(state, "Graphics"); },
                    .atMostSeconds = 0.002},
                   {.name = "A frame of the sample's animation page",
                    .measured = [](benchmark::State& state) { PlayPage(state, "Animation"); },
                    .atMostSeconds = 0.002}};

}  // namespace
}  // namespace tarvo

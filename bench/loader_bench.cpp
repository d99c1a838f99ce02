/*
 * Times ten loads and releases of assets that are already in the cache, among 10,000 and among 10,
 * so that finding one must not slow down as the cache grows.
 */
#include "bench/goal.h"
#include "engine/scene/frame.h"
#include "framework/assets/atlas_relative.h"
#include "framework/assets/loader.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

std::string SpriteName(int index) { return "sprite" + std::to_string(10'000 + index); }

// The table sends every name to one atlas, which is all that the cache can tell of them.
void LoadSprites(const TestApp& app, int count) {
    app.Write("bundles/icons/" + SpriteName(0) + ".png", SolidPng(2, 2, {}));
    app.Install();
    for (int i = 1; i < count; ++i) {
        AtlasRelative::instance->sprites.push_back(SpriteName(i));
        AtlasRelative::instance->atlasName.push_back("icons");
    }
    // The two lists are parallel, one atlas name for each sprite name, so the map is built once
    // both are complete.
    AtlasRelative::instance->InitMap();

    int loaded = 0;
    for (int i = 0; i < count; ++i) {
        Loader::LoadAsset(
            SpriteName(i), [&](const std::shared_ptr<Object>&) { ++loaded; }, nullptr);
    }
    while (loaded < count) Frame::Run();
}

template <int kLoaded>
void LoadCached(benchmark::State& state) {
    // The benchmark library may call this function several times in one process. The sprites are
    // loaded the first time only, and the temporary app lives until the last of them has arrived.
    if (!SingtonMng::Contains<Loader>()) LoadSprites(TestApp(), kLoaded);
    std::vector<std::string> names;
    // Spread evenly over the names: 0, 1000, 2000 and so on among 10,000, and 0 to 9 among 10.
    for (int i = 0; i < 10; ++i) names.push_back(SpriteName(i * kLoaded / 10));
    RunWithoutAllocating(state, [&] {
        for (const std::string& name : names) {
            Loader::LoadAsset(name, nullptr, nullptr);
            Loader::UnLoadAssetWithName(name);
        }
    });
}

const Goals kGoals{{.name = "Ten cached loads and releases among 10,000 assets",
                    .measured = &LoadCached<10'000>,
                    .baseline = &LoadCached<10>,
                    .against = "among 10",
                    .atMost = 1.2}};

}  // namespace
}  // namespace tarvo

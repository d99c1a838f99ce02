/*
 * Times the dragging of a map with 2,000 images on it by a finger that swings about the middle of
 * the screen. Moving the map must allocate nothing and rebuild no mesh, and the count of map
 * changes proves that the drag took hold.
 */
#include "bench/goal.h"
#include "engine/render/display.h"
#include "engine/scene/app.h"
#include "engine/scene/frame.h"
#include "engine/ui/rebuild.h"
#include "framework/scene/map_input_manager.h"
#include "framework/ui/graphics/t_image.h"
#include "tests/support/gestures.h"

namespace tarvo {
namespace {

MapInputManager& ShowMap() {
    SceneObject::Create("EventSystem").AddComponent<EventSystem>();
    Transform& canvas = SceneObject::CreateUi("Canvas").AddComponent<Canvas>().GetTransform();
    SceneObject& ground = SceneObject::CreateUi("Map", &canvas);
    ground.AddComponent<TImage>().GetTransform().SetSizeDelta({4000, 4000});
    auto& map = ground.AddComponent<MapInputManager>();
    // The bounds are the edges of the 4000 by 4000 ground.
    map.topB.y = map.rightB.x = 2000;
    map.bottomB.y = map.leftB.x = -2000;
    for (int i = 0; i < 2000; ++i) {
        auto& image = SceneObject::CreateUi("House", &map.GetTransform()).AddComponent<TImage>();
        image.GetTransform().SetSizeDelta({40, 40});
        image.GetTransform().SetAnchoredPosition({i % 40 * 80 - 1600, i / 40 * 80 - 2000});
    }
    Display::Open();
    Frame::Run();
    return map;
}

void PanMap(benchmark::State& state) {
    MapInputManager& map = ShowMap();
    const auto swing = [] {
        // The parity of the frame number picks the side, so that the finger travels 200 between an
        // even and an odd frame.
        MoveTo(Screen::Size() / 2.0f + Vector2(Time::Frame() % 2 ? 100 : -100));
    };
    Press(Screen::Size() / 2.0f);
    // Gets the drag going, so that its start is not counted.
    for (int i = 0; i < 4; ++i) swing();

    std::int64_t moves = 0;
    map.onMapChange = [&] { ++moves; };
    const auto meshes = UiRebuild::MeshCount();
    RunWithoutAllocating(state, swing);
    state.counters["meshes rebuilt"] = static_cast<double>(UiRebuild::MeshCount() - meshes);
    // At least one change for each timed step. A map that stood still would meet the goal without
    // doing the work.
    if (moves < state.iterations()) state.SkipWithError("the map did not follow the finger");
    // Lifts the finger while the map still exists, so that the next call begins with none down.
    Release(Screen::Size() / 2.0f);
    Frame::Run();
    Scene::Clear();
}

const Goals kGoals{{.name = "Panning a map of 2,000 graphics", .measured = &PanMap}};

}  // namespace
}  // namespace tarvo

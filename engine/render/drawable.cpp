/*
 * Keeps the list of enabled drawables that the drawing of a frame walks. Enabling appends a
 * component and stamps it from a rising count, which is its default rank; disabling takes it out
 * without a search, by the place it remembers.
 */
#include "engine/render/drawable.h"

#include "engine/reflect/class.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace tarvo::engine {
namespace {

std::vector<Drawable*> drawables;
std::uint64_t enableCount = 0;

}  // namespace

void Drawable::Describe(Class<Drawable>& c) {
    c.Base<Component>()
        .Summary("Whatever a camera draws: renderers, and the UI's canvases.")
        .Field("sortingOrder", &Drawable::sortingOrder, "greater orders are drawn later, on top");
}

std::span<Drawable* const> Drawable::All() { return drawables; }

bool Drawable::IsSeenBy(const Camera* camera) const {
    return camera && camera->SeesLayer(GetSceneObject().Layer());
}

Vector3 Drawable::SortingPoint() const { return GetTransform().Position(); }

void Drawable::OnEnable() {
    enabledAt_ = ++enableCount;
    place_ = drawables.size();
    drawables.push_back(this);
}

void Drawable::OnDisable() {
    // The last entry fills the gap, so the list keeps no order: taking A out of A, B, C leaves C,
    // B. The last entry itself is just assigned to its own place and popped.
    drawables[place_] = drawables.back();
    drawables[place_]->place_ = place_;
    drawables.pop_back();
}

}  // namespace tarvo::engine

/*
 * Makes child objects that stretch with their parent, and places parts by a rectangle, for the
 * dropdown, the input field and the tools' GUI.
 */
#include "engine/ui/controls/plain_parts.h"

#include "engine/scene/scene_object.h"

namespace tarvo::engine {
namespace {

constexpr float kLabelMargin = 12;

template <class T>
T& AddFilling(Transform& parent, std::string name, Color color) {
    SceneObject& object = SceneObject::CreateUi(std::move(name), &parent);
    object.GetTransform().SetAnchorMin({0, 0});
    object.GetTransform().SetAnchorMax({1, 1});
    object.GetTransform().SetSizeDelta({0, 0});
    T& graphic = object.AddComponent<T>();
    graphic.SetColor(color);
    return graphic;
}

}  // namespace

Image& AddPanel(Transform& parent, std::string name, Color color) {
    return AddFilling<Image>(parent, std::move(name), color);
}

Text& AddLabel(Transform& parent, Color color) {
    Text& label = AddFilling<Text>(parent, "Label", color);
    // With stretched anchors the size delta adds to the parent's size: a row 660 wide gets a label
    // 636 wide.
    label.GetTransform().SetSizeDelta({-2 * kLabelMargin, 0});
    label.raycastTarget = false;
    label.SetFormat(&TextSettings::richText, false);
    label.SetFormat(&TextSettings::alignment, Alignment::MiddleLeft);
    return label;
}

void PlaceAt(Transform& part, Vector2 anchor, Rect rect) {
    part.SetAnchorMin(anchor);
    part.SetAnchorMax(anchor);
    part.SetSizeDelta(rect.Size());
    // The position is that of the part's pivot: {12, -76, 660, 64} with a centred pivot gives
    // (342, -44).
    part.SetAnchoredPosition(rect.Min() + rect.Size() * part.Pivot());
}

}  // namespace tarvo::engine

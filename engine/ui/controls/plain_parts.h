// Rectangles and labels for the controls that make their own parts.
#pragma once

#include "engine/ui/image.h"
#include "engine/ui/text/text.h"

namespace tarvo::engine {

// Each on a new child that fills its parent. A label takes no hits and shows no markup.
Image& AddPanel(Transform& parent, std::string name, Color color);
Text& AddLabel(Transform& parent, Color color);

// The rectangle is in the parent's units, from the parent's point `anchor`.
void PlaceAt(Transform& part, Vector2 anchor, Rect rect);

}  // namespace tarvo::engine

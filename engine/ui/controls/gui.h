// A plain GUI for tools, described anew in each frame from OnGui. Its items stack downwards from
// the screen's top left, in the units of the reference size, and show over everything else from the
// next frame on. It reads the input itself, so it works while the event system is closed.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/math.h"

namespace tarvo::engine {

class Gui {
public:
    static void Space(float height);
    static void Label(std::string_view text);
    // Gives the text with this frame's typing. A field takes typing from when it appears, or is
    // pressed, until something else is pressed.
    static std::string TextField(std::string_view text, Vector2 size, bool masked = false);
    // True in the frame in which it is clicked.
    static bool Button(std::string_view caption);
};

}  // namespace tarvo::engine

// Checks that a level's template is wired the way the level scripts expect.
#pragma once

#include <map>

#include "framework/ui/controls/refer_game_objects.h"

namespace tarvo {

class SceneHelper final : public Component {
public:
    static void Describe(Class<SceneHelper>& c);

    // Every finding is one line of the log.
    void check();

    std::map<std::string, Ref<Transform>> map;
};

// A marker that templates may carry.
class DebugUILine final : public Component {
public:
    static void Describe(Class<DebugUILine>& c);
};

}  // namespace tarvo

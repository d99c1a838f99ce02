// Plays recorded input, so that a run can be repeated without anybody at the controls. The file
// has a JSON object on each line; docs/formats/input.md describes them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/callback.h"

namespace tarvo::engine {

class InputReplay {
public:
    // An Error that names the file and the line of whatever is wrong.
    explicit InputReplay(const std::string& path);

    // Posts what the coming frame is to see. Call it before each frame.
    void Feed();

private:
    std::multimap<std::int64_t, Action<>> steps_;
};

}  // namespace tarvo::engine

// A handler that fails in every frame would fill the terminal with one error. The terminal shows an
// error in full the first time that it comes from its place, and then, at most every 10 seconds of
// the unscaled clock, how often it came again; the log's listeners, crash reports among them, still
// get each one.
#pragma once

#include <string_view>

namespace tarvo::engine {

class RepeatedErrors {
public:
    static constexpr double kInterval = 10;

    // Writes a script error, whose text with its traceback tells its place.
    static void Write(std::string_view error);
};

}  // namespace tarvo::engine

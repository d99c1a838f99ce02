// The native call stack at a point of the program: taken cheaply, and turned into text only when
// someone reads it. Safe on any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::engine {

class NativeStack {
public:
    // Without the frame of this call and the `skip` frames below it.
    static NativeStack Here(int skip = 0);

    // A frame a line, innermost first: the function where the program has its names, and the
    // file and line where it has its debugging information.
    std::string ToString() const;

private:
    std::vector<std::uintptr_t> frames_;
};

}  // namespace tarvo::engine

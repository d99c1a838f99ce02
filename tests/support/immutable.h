// Makes a file or a folder immutable, which holds even for root: it cannot be written, renamed or
// deleted, nor can a folder's entries change. The flag follows it if its folder moves, and is
// cleared at the end.
#pragma once

#include <string>

namespace tarvo {

class Immutable {
public:
    explicit Immutable(const std::string& path);
    Immutable(const Immutable&) = delete;
    ~Immutable();

    // False where the file system has no such flag, or the process may not set it.
    bool Held() const { return held_; }

private:
    bool Set(bool on) const;

    int descriptor_;
    bool held_ = false;
};

}  // namespace tarvo

// A tmpfs of a given size in place of a folder, until the end: a disk that fills up.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

class SmallDisk {
public:
    SmallDisk(std::string folder, std::uintmax_t bytes);
    SmallDisk(const SmallDisk&) = delete;
    ~SmallDisk();

    // False where the process may not mount one.
    bool Mounted() const { return mounted_; }
    void Grow(std::uintmax_t bytes) const;

private:
    std::string folder_;
    bool mounted_ = false;
};

}  // namespace tarvo

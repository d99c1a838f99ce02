/*
 * Mounts a tmpfs over the folder, and resizes it by mounting it again with new options.
 */
#include "tests/support/small_disk.h"

#include <fmt/core.h>
#include <sys/mount.h>

#include <filesystem>

namespace tarvo {

SmallDisk::SmallDisk(std::string folder, std::uintmax_t bytes) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    // Whole KiB count: 1,048,576 bytes become size=1024k.
    mounted_ = mount("tmpfs", folder_.c_str(), "tmpfs", 0,
                     fmt::format("size={}k", bytes / 1024).c_str()) == 0;
}

SmallDisk::~SmallDisk() {
    // Detaching works even while files in it are open.
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
}

void SmallDisk::Grow(std::uintmax_t bytes) const {
    mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT,
          fmt::format("size={}k", bytes / 1024).c_str());
}

}  // namespace tarvo

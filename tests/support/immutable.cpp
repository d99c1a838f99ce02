/*
 * Sets the file system's immutable flag and keeps the descriptor open, so that the destructor
 * clears it on the same file wherever its path has gone.
 */
#include "tests/support/immutable.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tarvo {

Immutable::Immutable(const std::string& path)
    : descriptor_(open(path.c_str(), O_RDONLY | O_NONBLOCK)) {
    held_ = Set(true);
}

Immutable::~Immutable() {
    if (held_) Set(false);
    if (descriptor_ >= 0) close(descriptor_);
}

bool Immutable::Set(bool on) const {
    int flags = 0;
    if (descriptor_ < 0 || ioctl(descriptor_, FS_IOC_GETFLAGS, &flags) != 0) return false;
    // FS_IOC_SETFLAGS replaces all the flags, so the others are read first and kept.
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    return ioctl(descriptor_, FS_IOC_SETFLAGS, &flags) == 0;
}

}  // namespace tarvo

// Ownership of a C library's handle: `CHandle<FILE, std::fclose>`.
#pragma once

#include <memory>

namespace tarvo::engine {

template <auto Release>
struct Releaser {
    template <class T>
    void operator()(T* handle) const {
        Release(handle);
    }
};

template <class T, auto Release>
using CHandle = std::unique_ptr<T, Releaser<Release>>;

}  // namespace tarvo::engine

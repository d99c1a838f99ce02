// A port is a narrow interface to something that only a phone or a vendor's SDK can do. The player
// installs an implementation of each before the first frame; a test installs a fake.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/base/error.h"

namespace tarvo::engine {

// `class Haptics : public Port<Haptics>` with `static constexpr const char* kName`.
template <class Interface>
class Port {
public:
    virtual ~Port() = default;

    // Gives the implementation back as its own type. The one before it, if any, is destroyed.
    template <class Implementation, class... Args>
    static Implementation& Install(Args&&... args) {
        auto implementation = std::make_unique<Implementation>(std::forward<Args>(args)...);
        Implementation& made = *implementation;
        installed_ = std::move(implementation);
        return made;
    }

    // Implementations that have threads join them when they are destroyed.
    static void Uninstall() { installed_.reset(); }

    static Interface& Get() {
        if (!installed_) throw Error(std::string("this build has no ") + Interface::kName);
        return *installed_;
    }

private:
    static inline std::unique_ptr<Interface> installed_;
};

}  // namespace tarvo::engine

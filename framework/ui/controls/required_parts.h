// How a control complains of a part that its template left out: once, however often it is used.
#pragma once

#include "framework/core/prelude.h"

namespace tarvo {

class RequiredParts {
public:
    // `if (!parts_.Has(*this, slider, "slider")) return;`
    template <class Part>
    bool Has(const Component& owner, const Part& part, std::string_view name) {
        if (part) return true;
        if (!std::exchange(reported_, true)) Report(owner, name);
        return false;
    }

private:
    static void Report(const Component& owner, std::string_view name);

    bool reported_ = false;
};

}  // namespace tarvo

// The component through which the engine enters the framework. Scene 0 carries it, so a restart
// runs its sequence again: the splash, the configuration and its version, the SDKs, the scripts.
#pragma once

#include "framework/core/prelude.h"

namespace tarvo {

class TarvoBegin final : public Component {
public:
    static void Describe(Class<TarvoBegin>& c);

    void OnStart() override;

private:
    // Starts the SDKs, and the scripts once those have reported.
    static void Init();
};

}  // namespace tarvo

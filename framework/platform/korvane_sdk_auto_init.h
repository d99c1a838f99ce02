// The start-up of the outside SDKs. Each that the app uses is one data asset of a subclass, in the
// built-in resources' folder "KorvaneSDKAutoInit".
#pragma once

#include "engine/content/asset.h"
#include "framework/core/prelude.h"

namespace tarvo {

class KorvaneSDKAutoInit : public Asset {
public:
    static void Describe(Class<KorvaneSDKAutoInit>& c);

    // Starts them all by ascending order, side by side, and calls `finish` when the last has
    // reported. There is no time-out.
    static void Init(Action<> finish);

    // `finish` must be called on the main thread.
    virtual void DoInit(Action<> finish) { finish(); }

    int order = 0;
};

}  // namespace tarvo

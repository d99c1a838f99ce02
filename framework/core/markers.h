// Components that do nothing but be there.
#pragma once

#include "framework/core/prelude.h"

namespace tarvo {

// Start-up puts one beside the entry component.
class DevelopmentTips final : public Component {
public:
    static void Describe(Class<DevelopmentTips>& c);
};

// For content to carry.
class TarvoPrefabRelative final : public Component {
public:
    static void Describe(Class<TarvoPrefabRelative>& c);
};

}  // namespace tarvo

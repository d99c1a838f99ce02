/*
 * Registers two components with the reflection system, giving each a base and a summary but no
 * fields, callbacks or methods.
 */
#include "framework/core/markers.h"

#include "engine/reflect/class.h"

namespace tarvo {

void DevelopmentTips::Describe(Class<DevelopmentTips>& c) {
    c.Base<Component>().Summary(
        "A marker that start-up puts beside the entry component; it does nothing.");
}

void TarvoPrefabRelative::Describe(Class<TarvoPrefabRelative>& c) {
    c.Base<Component>().Summary("A marker that content may carry; nothing looks for it.");
}

}  // namespace tarvo

/*
 * Returns the networking types, from Packet to the two HTTP loaders, as a single TypeList for
 * reflection.
 */
#include "framework/net/types.h"

#include "engine/reflect/class.h"
#include "framework/net/http_break_point_loader.h"
#include "framework/net/http_loader.h"
#include "framework/net/zub_net.h"

namespace tarvo {

TypeList NetTypes() {
    return TypesOf<Packet, NetEventType, ZubNet, HTTPLoader, HTTPBreakPointLoader>();
}

}  // namespace tarvo

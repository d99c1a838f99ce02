/*
 * Turns what Class<T> gathers into member records on the type being described. Nothing here
 * depends on T, so it is compiled once.
 */
#include "engine/reflect/class.h"

namespace tarvo::engine::detail {

void ClassBuilder::AddData(const char* name, Member::Role role, bool isStatic, Extras extras,
                           const Function& get, const Function& set) {
    // An empty `set` is how a Property without a setter, or a const field, arrives here.
    type_.Add({.name = name,
               .role = role,
               .isStatic = isStatic,
               .flags = extras.flags,
               .meaning = extras.meaning,
               .get = get,
               .set = set});
}

void ClassBuilder::AddCallable(const char* name, Member::Role role, bool isStatic, Extras extras,
                               const Function& function) {
    // Brings one overload per call, even for a name given before.
    type_.Add({.name = name,
               .role = role,
               .isStatic = isStatic,
               .flags = extras.flags,
               .meaning = extras.meaning,
               .overloads = {function}});
}

}  // namespace tarvo::engine::detail

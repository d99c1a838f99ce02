// Collects a type with all that it derives from, takes or hands out, each once.
#pragma once

#include <algorithm>

#include "engine/reflect/type.h"

namespace tarvo::engine {

inline void AddReachable(const Type& type, TypeList& all);

inline void AddReachable(const Shape& shape, TypeList& all) {
    if (shape.type) AddReachable(shape.type(), all);
    if (shape.element) AddReachable(*shape.element, all);
    for (const Shape* parameter : shape.parameters) AddReachable(*parameter, all);
}

inline void AddReachable(const Type& type, TypeList& all) {
    // Ends the recursion where classes refer to each other in cycles, which works because a type
    // is listed before its members are walked. It also stops at the type itself, which is the last
    // of its own lineage.
    if (std::ranges::count(all, &type) > 0) return;
    all.push_back(&type);
    for (const Type* base : type.lineage) AddReachable(*base, all);
    for (const Member& member : type.members) {
        if (member.get) AddReachable(*member.get.result, all);
        for (const Function& overload : member.overloads) {
            // Walks a signature as a function's shape, whose element is the result.
            AddReachable({.element = overload.result, .parameters = overload.parameters}, all);
        }
    }
}

}  // namespace tarvo::engine

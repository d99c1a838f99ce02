// Describes a field whose object must hear when scripts or content change it. For source files.
#pragma once

#include "engine/reflect/class.h"

namespace tarvo::engine {

template <auto Field, auto Changed, class T>
void DescribeWatched(Class<T>& c, const char* name, const char* meaning = nullptr) {
    using Data = std::remove_reference_t<decltype(std::declval<T&>().*Field)>;
    c.Property(
        name, [](T& self) { return self.*Field; },
        [](T& self, Data value) {
            self.*Field = std::move(value);
            (self.*Changed)();
        },
        meaning);
}

}  // namespace tarvo::engine

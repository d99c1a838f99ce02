// Vectors, quaternions, colours, rectangles and byte arrays as scripts see them.
//
// Each is described as a class of statics, and its values borrow from that class: a function whose
// name begins with "__" is an operator, one in lower case reads as a property (`v.magnitude`), and
// any other is also a method (`a:Dot(b)`).
#pragma once

#include "engine/reflect/type.h"

struct lua_State;

namespace tarvo::engine {

TypeList ValueTypes();
void CreateValueMetatables(lua_State* L);
// Once the value types are bound: gives the vectors' constructors a quicker road for numbers.
void SpeedUpValueConstructors(lua_State* L);

}  // namespace tarvo::engine

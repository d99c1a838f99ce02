/*
 * Names the nine alignments row by row from the top, in the enumerators' order, which PivotOf also
 * relies on for its arithmetic.
 */
#include "engine/ui/alignment.h"

#include "engine/reflect/class.h"

namespace tarvo::engine {

void Describe(Enum<Alignment>& e) {
    e.Summary(
         "Where text sits in its rectangle: at the top, middle or bottom, and at the left, "
         "centre or right.")
        .Values({"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                 "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"});
}

}  // namespace tarvo::engine

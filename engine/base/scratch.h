// Lists that a walk fills and empties again. Kept between uses, such a list would hold the room of
// its largest use for good: a scene that once had thousands of objects in it would pay for them
// in every later frame. These keep the room of ordinary uses and give back what a rare large one
// took.
#pragma once

#include <cstddef>
#include <vector>

namespace tarvo::engine {

// What an emptied scratch list keeps, in entries: enough for the walks of a busy frame.
inline constexpr std::size_t kScratchKept = 1024;

// Empties the list, and gives its memory back if it has grown past what ordinary uses need.
template <class T>
void ClearScratch(std::vector<T>& scratch) {
    if (scratch.capacity() > kScratchKept) {
        std::vector<T>().swap(scratch);
    } else {
        scratch.clear();
    }
}

}  // namespace tarvo::engine

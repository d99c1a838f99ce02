// Makes videos with the Theora encoder.
#pragma once

#include "engine/content/picture.h"

namespace tarvo {

// An ".ogv" file with a page for each frame. The pictures are of one size.
engine::Bytes EncodeVideo(const std::vector<engine::Picture>& frames, int framesPerSecond);

}  // namespace tarvo

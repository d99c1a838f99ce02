// The pictures of an Ogg Theora file, one after the other. Other streams in the file are skipped.
#pragma once

#include <memory>

#include "engine/content/picture.h"

namespace tarvo::engine {

class TheoraStream {
public:
    // Reads the headers. An Error for a file that is not a Theora video.
    explicit TheoraStream(std::shared_ptr<const Bytes> file);
    ~TheoraStream();

    int Width() const;
    int Height() const;
    double FramesPerSecond() const;

    // False at the video's end. An Error where the file is damaged or cut short.
    bool DecodeNext();
    // The frame that was decoded last, into a picture of the video's size.
    void CopyFrame(Picture& picture) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tarvo::engine

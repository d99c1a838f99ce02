// A picture to draw with. Its pixels are in memory; the renderer uploads them when it first draws
// the texture and whenever they have changed.
#pragma once

#include <memory>

#include "engine/content/asset.h"
#include "engine/content/picture.h"

namespace tarvo::engine {

enum class FilterMode { Bilinear, Point };
enum class WrapMode { Clamp, Repeat };
void Describe(Enum<FilterMode>& e);
void Describe(Enum<WrapMode>& e);

class Texture : public Asset {
public:
    // What the renderer keeps of a texture. It goes when the texture does.
    struct DeviceCopy {
        virtual ~DeviceCopy() = default;
    };

    explicit Texture(Picture picture);
    ~Texture() override;

    static void Describe(Class<Texture>& c);

    // One opaque white pixel, for whatever is drawn without a texture.
    static const std::shared_ptr<Texture>& White();
    // How many exist that have not been destroyed.
    static int LiveCount();

    int Width() const { return picture_.width; }
    int Height() const { return picture_.height; }

    // A destroyed texture, and one that is only drawn into, has its size but no pixels.
    const Picture& GetPicture() const { return picture_; }
    Picture& EditPicture();
    // Counts the edits.
    std::uint32_t Version() const { return version_; }

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;
    mutable std::unique_ptr<DeviceCopy> deviceCopy;

protected:
    void OnDestroy() override;

private:
    Color32& CheckedPixel(int x, int y);

    Picture picture_;
    std::uint32_t version_ = 0;
};

}  // namespace tarvo::engine

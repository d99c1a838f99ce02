// The frame animations that step through a list of sprites or texts. After changing a list's
// length, call ReloadFrame.
#pragma once

#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text/text.h"
#include "framework/ui/animation/frame_animation.h"
#include "framework/ui/graphics/atlas.h"

namespace tarvo {

// The image takes each sprite's size and pivot, so frames of different sizes stay anchored.
class ImageAnimation final : public FrameAnimation {
public:
    static void Describe(Class<ImageAnimation>& c);

    Ref<Image> image;
    std::vector<std::shared_ptr<Sprite>> sprites;
    // Carried for content and scripts.
    std::shared_ptr<Atlas> atlas;
    std::string Path;

protected:
    void LoadFrame() override { SetLength(static_cast<float>(sprites.size())); }
    void PlayIntervarl() override;
};

class SpriteAnimation final : public FrameAnimation {
public:
    static void Describe(Class<SpriteAnimation>& c);

    Ref<SpriteRenderer> image;
    std::vector<std::shared_ptr<Sprite>> sprites;
    // Carried for content and scripts.
    std::shared_ptr<Atlas> atlas;
    std::string prevName;

protected:
    void LoadFrame() override { SetLength(static_cast<float>(sprites.size())); }
    void PlayIntervarl() override;
};

class TextAnimation final : public FrameAnimation {
public:
    static void Describe(Class<TextAnimation>& c);

    void OnEnable() override;

    Ref<Text> text;
    std::vector<std::string> texts;
    // Starts where the real-time clock says, so that all with the same list and rate are in step.
    bool clockAlign = false;

protected:
    void LoadFrame() override { SetLength(static_cast<float>(texts.size())); }
    void PlayIntervarl() override;
};

}  // namespace tarvo

#include "framework/ui/animation/list_animations.h"

#include <fmt/core.h>

#include "engine/reflect/class.h"

namespace tarvo {
namespace {

template <class T>
const T* EntryOf(const std::vector<T>& list, int index) {
    return index >= 0 && index < std::ssize(list) ? &list[index] : nullptr;
}

}  // namespace

void ImageAnimation::Describe(Class<ImageAnimation>& c) {
    c.Base<FrameAnimation>()
        .Field("image", &ImageAnimation::image)
        .Field("atlas", &ImageAnimation::atlas)
        .Field("Path", &ImageAnimation::Path)
        .Field("sprites", &ImageAnimation::sprites);
}

void ImageAnimation::PlayIntervarl() {
    if (CurrentFrame() >= std::ssize(sprites)) {
        return Log::Error(fmt::format("sprites out of size {} {}", CurrentFrame(), sprites.size()));
    }
    if (CurrentFrame() < 0 || !image) return;
    const std::shared_ptr<Sprite> sprite = sprites[CurrentFrame()];
    image->SetSprite(sprite);
    // One that waits for its atlas has no size yet.
    if (!IsAlive(sprite) || sprite->rect.width == 0 || sprite->rect.height == 0) return;
    image->SetNativeSize();
    image->GetTransform().SetPivot(sprite->pivot / sprite->rect.Size());
}

void SpriteAnimation::Describe(Class<SpriteAnimation>& c) {
    c.Base<FrameAnimation>()
        .Field("image", &SpriteAnimation::image)
        .Field("atlas", &SpriteAnimation::atlas)
        .Field("prevName", &SpriteAnimation::prevName)
        .Field("sprites", &SpriteAnimation::sprites);
}

void SpriteAnimation::PlayIntervarl() {
    const auto* const sprite = EntryOf(sprites, CurrentFrame());
    if (sprite && image) image->sprite = *sprite;
}

void TextAnimation::Describe(Class<TextAnimation>& c) {
    c.Base<FrameAnimation>()
        .Field("text", &TextAnimation::text)
        .Field("clockAlign", &TextAnimation::clockAlign)
        .Field("texts", &TextAnimation::texts);
}

void TextAnimation::OnEnable() {
    FrameAnimation::OnEnable();
    if (!clockAlign || !(Length() > 0)) return;
    fframe = static_cast<float>(std::fmod(Time::RealTime() * fps, Length()));
}

void TextAnimation::PlayIntervarl() {
    const std::string* const entry = EntryOf(texts, CurrentFrame());
    if (entry && text) text->SetText(*entry);
}

}  // namespace tarvo

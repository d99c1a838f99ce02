/*
 * Shows the entry of a list that matches the current whole frame, as a sprite on an image, a
 * sprite on a renderer or a string on a text. LoadFrame takes the list's size as the length, and
 * FrameAnimation then moves the position and calls PlayIntervarl to show it. The size is counted
 * once and not watched, so a list can be shorter than the length, and each PlayIntervarl checks
 * its index again.
 */
#include "framework/ui/animation/list_animations.h"

#include <fmt/core.h>

#include "engine/reflect/class.h"

namespace tarvo {
namespace {

// Gives null for an index outside the list. The pointer leads into the list itself, so it holds
// only until the list changes. The signed size keeps a negative index from turning into a huge
// unsigned one.
template <class T>
const T* EntryOf(const std::vector<T>& list, int index) {
    return index >= 0 && index < std::ssize(list) ? &list[index] : nullptr;
}

}  // namespace

void ImageAnimation::Describe(Class<ImageAnimation>& c) {
    c.Base<FrameAnimation>()
        .Summary(
            "Steps an image through a list of sprites, giving it each one's size and pivot, so "
            "that frames of different sizes stay anchored.")
        .Field("image", &ImageAnimation::image, "the image that shows them")
        .Field("atlas", &ImageAnimation::atlas,
               "carried for content and scripts; the animation does not read it")
        .Field("Path", &ImageAnimation::Path,
               "carried for content and scripts; the animation does not read it")
        .Field("sprites", &ImageAnimation::sprites,
               "the frames in order; after changing how many there are, call ReloadFrame");
}

void ImageAnimation::PlayIntervarl() {
    // Reached when the list has shrunk since it was counted: cut from 10 to 6, it reports frame 6.
    // An empty list reports too when a frame is shown, as by Stop.
    if (CurrentFrame() >= std::ssize(sprites)) {
        return Log::Error(fmt::format("sprites out of size {} {}", CurrentFrame(), sprites.size()));
    }
    if (CurrentFrame() < 0 || !image) return;
    // The copy shares ownership, so the sprite lives to the end of this method even if its list
    // entry is replaced meanwhile. An empty entry is still handed to the image.
    const std::shared_ptr<Sprite> sprite = sprites[CurrentFrame()];
    image->SetSprite(sprite);
    // One that waits for its atlas has no size yet.
    if (!IsAlive(sprite) || sprite->rect.width == 0 || sprite->rect.height == 0) return;
    image->SetNativeSize();
    // Turns the pivot into a fraction of the sprite's size: (100, 25) in a 200 by 100 rectangle
    // gives (0.5, 0.25). The test above has ruled out a division by zero.
    image->GetTransform().SetPivot(sprite->pivot / sprite->rect.Size());
}

void SpriteAnimation::Describe(Class<SpriteAnimation>& c) {
    c.Base<FrameAnimation>()
        .Summary("Steps a sprite renderer through a list of sprites.")
        .Field("image", &SpriteAnimation::image, "the sprite renderer that shows them")
        .Field("atlas", &SpriteAnimation::atlas,
               "carried for content and scripts; the animation does not read it")
        .Field("prevName", &SpriteAnimation::prevName,
               "carried for content and scripts; the animation does not read it")
        .Field("sprites", &SpriteAnimation::sprites,
               "the frames in order; after changing how many there are, call ReloadFrame");
}

void SpriteAnimation::PlayIntervarl() {
    const auto* const sprite = EntryOf(sprites, CurrentFrame());
    // The test covers the range, not the entry: an empty sprite within the list is assigned like
    // any other.
    if (sprite && image) image->sprite = *sprite;
}

void TextAnimation::Describe(Class<TextAnimation>& c) {
    c.Base<FrameAnimation>()
        .Summary("Steps a text through a list of texts.")
        .Field("text", &TextAnimation::text, "the text that shows them")
        .Field("clockAlign", &TextAnimation::clockAlign,
               "at each enable, starts where the real-time clock says, so that all with the same "
               "list and rate show the same entry")
        .Field("texts", &TextAnimation::texts,
               "the frames in order; after changing how many there are, call ReloadFrame");
}

// The base goes first because its automatic Play sets the position to the start, which would undo
// the alignment.
void TextAnimation::OnEnable() {
    FrameAnimation::OnEnable();
    if (!clockAlign || !(Length() > 0)) return;
    // At 7.5 seconds and a rate of 2, four texts give 15 mod 4 = 3. Only the position is set here;
    // a running play shows it in its next update.
    fframe = static_cast<float>(std::fmod(Time::RealTime() * fps, Length()));
}

void TextAnimation::PlayIntervarl() {
    const std::string* const entry = EntryOf(texts, CurrentFrame());
    if (entry && text) text->SetText(*entry);
}

}  // namespace tarvo

/*
 * Plays a list of objects as a chain of routines: PlayNext shows one item through PlayItem, which
 * waits and calls PlayNext again. The chain shares curIndex, the place reached, and pending_, the
 * latest routine started. OnEnable clears the stage before it may start the chain.
 */
#include "framework/ui/controls/guide_image_player.h"

#include "engine/reflect/class.h"

namespace tarvo {

void GuideImagePlayer::Describe(Class<GuideImagePlayer>& c) {
    using Self = GuideImagePlayer;
    c.Base<Component>()
        .Summary(
            "Builds a guide up by showing its items one after another, each after the delay of "
            "the one before; what is shown stays shown, and enabling it hides them all.")
        .Field("playList", &Self::playList, "the items, in the order they are shown")
        .Field("delayTime", &Self::delayTime,
               "the seconds after an item; an item's entry in delays replaces it from then on")
        .Field("delays", &Self::delays,
               "the seconds after each item, the first for the first; items beyond it keep the "
               "last delay used")
        .Field("AutoPlay", &Self::AutoPlay,
               "whether it plays from the start whenever it is enabled")
        .Callback("PlayFinish", &Self::PlayFinish,
                  "runs as soon as the last item is shown, not after its delay")
        .Method("Play", &Self::Play, "plays from the first item; shown items stay shown")
        .Method("PlayNext", &Self::PlayNext,
                "shows the next item now, skipping the rest of the present delay");
}

void GuideImagePlayer::Play() {
    curIndex = -1;
    PlayNext();
}

void GuideImagePlayer::PlayNext() {
    const int index = ++curIndex;
    // The last item's wait also ends in PlayNext and stops here. An empty list returns here too,
    // so PlayFinish does not run for it.
    if (index >= std::ssize(playList)) return;
    const RoutineHandle started = StartRoutine(PlayItem(index));
    // Stopping the earlier routine keeps its wait from calling PlayNext as well, which would
    // advance the list twice.
    std::exchange(pending_, started).Stop();
    if (index == std::ssize(playList) - 1) PlayFinish();
}

void GuideImagePlayer::OnEnable() {
    // Looping over a copy lets playList change while items are being switched off.
    for (const Ref<SceneObject>& item : std::vector(playList)) {
        if (item) item->SetActive(false);
    }
    if (AutoPlay) Play();
}

Routine GuideImagePlayer::PlayItem(int index) {
    if (const Ref<SceneObject> item = playList[index]) item->SetActive(true);
    // With delays of {1, 2} and four items the waits are 1, 2, 2 and 2, as delayTime keeps the
    // last entry.
    if (delays && index < std::ssize(*delays)) delayTime = (*delays)[index];
    co_await Seconds{delayTime};
    PlayNext();
}

}  // namespace tarvo

#include "framework/ui/controls/guide_image_player.h"

#include "engine/reflect/class.h"

namespace tarvo {

void GuideImagePlayer::Describe(Class<GuideImagePlayer>& c) {
    using Self = GuideImagePlayer;
    c.Base<Component>()
        .Field("playList", &Self::playList)
        .Field("delayTime", &Self::delayTime)
        .Field("delays", &Self::delays)
        .Field("AutoPlay", &Self::AutoPlay)
        .Callback("PlayFinish", &Self::PlayFinish)
        .Method("Play", &Self::Play)
        .Method("PlayNext", &Self::PlayNext);
}

void GuideImagePlayer::Play() {
    curIndex = -1;
    PlayNext();
}

void GuideImagePlayer::PlayNext() {
    const int index = ++curIndex;
    if (index >= std::ssize(playList)) return;
    const RoutineHandle started = StartRoutine(PlayItem(index));
    std::exchange(pending_, started).Stop();
    if (index == std::ssize(playList) - 1) PlayFinish();
}

void GuideImagePlayer::OnEnable() {
    for (const Ref<SceneObject>& item : std::vector(playList)) {
        if (item) item->SetActive(false);
    }
    if (AutoPlay) Play();
}

Routine GuideImagePlayer::PlayItem(int index) {
    if (const Ref<SceneObject> item = playList[index]) item->SetActive(true);
    if (delays && index < std::ssize(*delays)) delayTime = (*delays)[index];
    co_await Seconds{delayTime};
    PlayNext();
}

}  // namespace tarvo

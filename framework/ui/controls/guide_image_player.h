// Builds a guide up by showing its items one after another. What is shown stays shown.
#pragma once

#include "framework/core/prelude.h"

namespace tarvo {

class GuideImagePlayer final : public Component {
public:
    static void Describe(Class<GuideImagePlayer>& c);

    void Play();
    // Skips the rest of the present delay.
    void PlayNext();

    // Hides all items first.
    void OnEnable() override;

    std::vector<Ref<SceneObject>> playList;
    // The seconds after an item. Each entry of `delays` replaces it when its item is shown.
    float delayTime = 0;
    std::optional<std::vector<float>> delays;
    bool AutoPlay = false;
    // As soon as the last item is shown.
    Action<> PlayFinish;

private:
    Routine PlayItem(int index);

    int curIndex = -1;
    RoutineHandle pending_;
};

}  // namespace tarvo

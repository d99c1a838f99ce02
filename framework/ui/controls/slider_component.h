// A progress bar over a slider. It can move towards a new value, through whole "levels" on the way,
// while its label shows that value at once.
#pragma once

#include "engine/ui/controls/slider.h"
#include "engine/ui/text/text.h"
#include "framework/ui/controls/required_parts.h"
#include "framework/ui/graphics/t_image.h"

namespace tarvo {

// "12.3k/200.0k", or "6%".
enum class ProgressType { Progress, Percent };
void Describe(Enum<ProgressType>& e);

class SliderComponent final : public Component {
public:
    static void Describe(Class<SliderComponent>& c);

    // Where the bar is now. Without a slider the getters give 0.
    float GetValue() const { return slider ? slider->GetValue() : 0; }
    void SetValue(float value);
    float MinValue() const { return slider ? slider->MinValue() : 0; }
    void SetMinValue(float value);
    float MaxValue() const { return slider ? slider->MaxValue() : 0; }
    void SetMaxValue(float value);

    // Fills the bar `lv` times, calling back after each, before it goes to the value.
    void LevelUpAnim(float value, float min, float max, int lv, Action<> callback);
    // Jumps to the value. The callback stays, for every later jump too.
    void LevelUpDir(float value, float min, float max, Action<> callback);

    void OnUpdate() override;

    Ref<Slider> slider;
    bool isTween = false;
    // The seconds that a move takes or, with `forceSpeed`, its speed in units a second.
    float timeGap = 0.5f;
    bool forceSpeed = false;
    Ref<Text> progressText;
    ProgressType progressType = ProgressType::Percent;
    // For scripts.
    Ref<TImage> fill;
    float realValue = -1;

private:
    static constexpr float kNoTarget = -1;

    bool HasSlider() { return parts_.Has(*this, slider, "slider"); }
    float SpeedTowards(float value) const;
    void Approach(float next);
    void FillLevel(float next);
    void UpdateLabel();

    float speed = 0.02f;
    float targetValue = kNoTarget;
    int deltaLevel = 0;
    Action<> AnimCallback;
    Action<> DirCallback;
    float _value = 0;
    RequiredParts parts_;
};

}  // namespace tarvo

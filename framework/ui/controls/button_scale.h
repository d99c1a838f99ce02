// Scales a target up while it is pressed, and the named curves along which it comes back.
#pragma once

#include <map>

#include "engine/scene/animation_curve.h"
#include "framework/ui/controls/t_button.h"

namespace tarvo {

struct CurveItem : Object {
    static void Describe(Class<CurveItem>& c);

    std::string name;
    AnimationCurve curve;
};

class CurveManager final : public Component {
public:
    static void Describe(Class<CurveManager>& c);

    // The last one created.
    static inline Ref<CurveManager> instance;

    // Eases in and out.
    static const AnimationCurve& Simple();
    // The simple curve stands in for any that is not found. The empty name is a name like others.
    static const AnimationCurve& GetCurveByName(const std::optional<std::string>& n);

    void OnCreate() override;

    // Emptied at creation. A repeated name is an Error that ends the registration.
    std::vector<CurveItem> curves;

private:
    std::map<std::string, AnimationCurve> map;
};

// Works without a button too.
class ButtonScale final : public Component,
                          public IPointerDownHandler,
                          public IPointerUpHandler,
                          public IPointerExitHandler {
public:
    static void Describe(Class<ButtonScale>& c);

    void OnPointerDown(PointerEvent&) override { ScaleTo(to, headTime, CurveManager::Simple()); }
    void OnPointerUp(PointerEvent&) override { Relax(); }
    void OnPointerExit(PointerEvent&) override { Relax(); }

    void OnCreate() override;
    void OnEnable() override { ResetScale(); }
    void OnDisable() override { ResetScale(); }

    // At rest, and pressed.
    Vector3 from{1};
    Vector3 to{1.1f};
    // The curve of the release.
    std::string curveName;
    // The seconds that the press and the release take; with 0 or less the scale jumps.
    float headTime = 0.1f;
    float tailTime = 0.1f;
    // Its own object by default.
    Ref<SceneObject> target;

private:
    void Relax() { ScaleTo(from, tailTime, CurveManager::GetCurveByName(curveName)); }
    void ScaleTo(Vector3 end, float duration, const AnimationCurve& curve);
    Routine Animate(Vector3 start, Vector3 end, float duration, AnimationCurve curve);
    void ResetScale() { SetScale(from); }
    void SetScale(Vector3 scale);

    Ref<TButton> btn;
    RoutineHandle currentAnim;
};

}  // namespace tarvo

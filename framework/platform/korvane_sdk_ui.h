// The overlay that needs no scripts: the splash picture of start-up, and an alert with one or two
// buttons. Its object is active only while it shows one of them.
#pragma once

#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text/text.h"
#include "framework/core/prelude.h"

namespace tarvo {

class KorvaneSDKUI final : public Component {
public:
    using Caption = std::optional<std::string>;

    static void Describe(Class<KorvaneSDKUI>& c);

    // Made from the built-in template "KorvaneSDKUI": on first use, and after every scene load.
    static KorvaneSDKUI& Instance();

    // The picture is the built-in texture "static_splash_bg"; without it nothing is shown.
    void ShowSplash(bool active);
    // The second button is there only with a caption. The callback gets 1 or 2, and may raise the
    // next alert.
    void Alert(std::string_view title, std::string_view content, const Caption& btn1Str,
               const Caption& btn2Str, Action<int> callback);

    void OnCreate() override;

    Ref<SceneObject> alertWindow;
    Ref<Text> lbTitle;
    Ref<Text> lbContent;
    // Each has its caption on a child "lb_des".
    Ref<Button> btn1;
    Ref<Button> btn2;
    // The alert's panel.
    Ref<Transform> root;
    // Its top edge moves down on a tall screen.
    Ref<Transform> notchAdjust;
    Ref<RawImage> splash;

private:
    void Offer(Button& button, int choice, std::string_view caption, Action<int> callback);
    void Answer(int choice, const Action<int>& callback);
    void UpdateVisibility();
    void LetGoOfTheSplash();

    static inline Ref<KorvaneSDKUI> _instance;

    unsigned alertsRaised_ = 0;
};

}  // namespace tarvo

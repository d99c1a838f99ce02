// The testers' hidden console. A long press in the top right corner of the screen opens its panel,
// whose texts and widgets run script text in the module "gm_plugin". The built-in resource
// "GMPlugin" is such a panel.
#pragma once

#include "engine/content/asset.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/text/text.h"
#include "framework/ui/controls/refer_game_objects.h"

namespace tarvo {

class GMPlugin final : public Component {
public:
    static void Describe(Class<GMPlugin>& c);

    static inline Ref<GMPlugin> instance;

    // On a phone, only once the access code has been given.
    void Show();
    void Hide();

    // An error is logged, not raised. Without a VM nothing happens.
    static void DoString(std::string_view text);
    void Btn_DoLua() { DoString(InputText()); }
    // Has the scripts' `Rpc` send the tester's text as a GM command.
    void Btn_DoChat();
    void OutputCallBackHandler(const std::string& text);

    void OnCreate() override { instance = this; }
    void OnStart() override;
    void OnUpdate() override;

    // The visible part: the child "Canvas".
    Ref<SceneObject> root;
    // Run in this order each time the panel opens.
    std::shared_ptr<TextAsset> alg;
    std::shared_ptr<TextAsset> genConf;
    std::shared_ptr<TextAsset> genLua;
    Ref<InputField> input;
    Ref<Text> outPut;
    Ref<ReferGameObjects> gen;

    // Where and when the press that is being timed began; -1 while none is.
    Vector2 downPos;
    double downTime = -1;

private:
    std::string InputText() const;
    void Open();
};

}  // namespace tarvo

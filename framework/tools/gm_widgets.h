// Controls of the GM panel that run script text from their template. Each sits beside its control,
// which the text finds in a global: "gm_plugin_dropdown", "gm_plugin_input" or "gm_plugin_toggle".
#pragma once

#include "framework/core/prelude.h"

namespace tarvo {

class GMPluginBtnAction final : public Component {
public:
    static void Describe(Class<GMPluginBtnAction>& c);

    void OnStart() override;

    std::string lua;
};

class GMPluginWidget : public Component {
public:
    static void Describe(Class<GMPluginWidget>& c);

    void OnEnable() override { Run(luaInit); }

    // When it is enabled, and on each change.
    std::string luaInit;
    std::string lua;

protected:
    explicit GMPluginWidget(const char* global) : global_(global) {}

    // With the control in its global.
    void Run(const std::string& text);

    Ref<Component> control_;

private:
    const char* global_;
};

class GMPluginDropdown final : public GMPluginWidget {
public:
    static void Describe(Class<GMPluginDropdown>& c);

    GMPluginDropdown() : GMPluginWidget("gm_plugin_dropdown") {}

    void OnCreate() override;
    // So that the first `luaInit` can fill it in without counting as a change.
    void OnStart() override;
};

class GMPluginInputAction final : public GMPluginWidget {
public:
    static void Describe(Class<GMPluginInputAction>& c);

    GMPluginInputAction() : GMPluginWidget("gm_plugin_input") {}

    void OnCreate() override;
};

// Its text also finds the new state in `value`.
class GMPluginToggleAction final : public GMPluginWidget {
public:
    static void Describe(Class<GMPluginToggleAction>& c);

    GMPluginToggleAction() : GMPluginWidget("gm_plugin_toggle") {}

    void OnCreate() override;
};

}  // namespace tarvo

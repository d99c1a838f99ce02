/*
 * Ties buttons, dropdowns, input fields and toggles to script text that GMPlugin::DoString runs.
 * Each widget finds the control on its own object and listens for its event. The kinds built on
 * GMPluginWidget also publish that control in a global just before their text runs, and run a
 * first text when enabled. When a kind subscribes decides whether changes made by that first text
 * can count.
 */
#include "framework/tools/gm_widgets.h"

#include "engine/reflect/class.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/toggle.h"
#include "framework/core/lua_svr.h"
#include "framework/tools/gm_plugin.h"

namespace tarvo {
namespace {

template <class Control>
Control& ControlBeside(const Component& widget) {
    // The control must be on the same object. A missing one is an error that names the object and
    // the type, so callers can use the reference without a test.
    Control* const control = widget.GetSceneObject().GetComponent<Control>();
    if (!control) throw Error("\"" + widget.Name() + "\" has no " + TypeOf<Control>().name);
    return *control;
}

}  // namespace

void GMPluginBtnAction::Describe(Class<GMPluginBtnAction>& c) {
    c.Base<Component>()
        .Summary("A button of the GM panel that runs script text on each click.")
        .Field("lua", &GMPluginBtnAction::lua,
               "script text run in the module \"gm_plugin\" on each click of the button beside "
               "it");
}

void GMPluginBtnAction::OnStart() {
    // The listener belongs to the button, so it holds a Ref and does nothing once the widget is
    // gone. The text is read at the click, so a later change to `lua` takes effect.
    ControlBeside<Button>(*this).onClick.Add([self = Ref(*this)] {
        if (self) GMPlugin::DoString(self->lua);
    });
}

void GMPluginWidget::Describe(Class<GMPluginWidget>& c) {
    c.Base<Component>()
        .Summary(
            "The base of the GM panel's controls that run script text from their template; the "
            "control beside it is in a global while the text runs.")
        .Field("luaInit", &GMPluginWidget::luaInit,
               "script text run each time the widget is enabled, while a VM runs")
        .Field("lua", &GMPluginWidget::lua, "script text run on each change of the control");
}

void GMPluginWidget::Run(const std::string& text) {
    const std::shared_ptr<Vm> vm = LuaSvr::RunningVm();
    if (!vm || !control_) return;
    // Set anew on each run, because widgets of one kind share a global name: with two dropdowns,
    // each text must find its own.
    vm->SetGlobal(global_, ToValue(control_));
    GMPlugin::DoString(text);
}

void GMPluginDropdown::Describe(Class<GMPluginDropdown>& c) {
    c.Base<GMPluginWidget>().Summary(
        "A dropdown of the GM panel, which its texts find in the global \"gm_plugin_dropdown\".");
}

// Done at creation, so that the control is known when enabling runs `luaInit`; Run skips the text
// without it.
void GMPluginDropdown::OnCreate() { control_ = ControlBeside<Dropdown>(*this); }

void GMPluginDropdown::OnStart() {
    if (!control_) return;
    // control_ is only a Ref to a Component, so the dropdown is looked up again by type to reach
    // its event.
    ControlBeside<Dropdown>(*this).onValueChanged.Add([self = Ref(*this)](int) {
        if (self) self->Run(self->lua);
    });
}

void GMPluginInputAction::Describe(Class<GMPluginInputAction>& c) {
    c.Base<GMPluginWidget>().Summary(
        "An input field of the GM panel, which its texts find in the global \"gm_plugin_input\".");
}

void GMPluginInputAction::OnCreate() {
    InputField& field = ControlBeside<InputField>(*this);
    control_ = field;
    // Subscribed at creation, unlike the dropdown, so a change event that `luaInit` causes runs
    // `lua` too.
    field.onValueChanged.Add([self = Ref(*this)](const std::string&) {
        if (self) self->Run(self->lua);
    });
}

void GMPluginToggleAction::Describe(Class<GMPluginToggleAction>& c) {
    c.Base<GMPluginWidget>().Summary(
        "A toggle of the GM panel, which its texts find in the global \"gm_plugin_toggle\"; lua "
        "finds the new state in value.");
}

void GMPluginToggleAction::OnCreate() {
    Toggle& toggle = ControlBeside<Toggle>(*this);
    control_ = toggle;
    toggle.onValueChanged.Add([self = Ref(*this)](bool on) {
        if (!self) return;
        // A text of its own, run first. Both run in the module "gm_plugin", so the `value`
        // assigned here is there when `lua` reads it.
        GMPlugin::DoString(on ? "value=true" : "value=false");
        self->Run(self->lua);
    });
}

}  // namespace tarvo

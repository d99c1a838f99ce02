/*
 * Opens a hidden panel after a long press in the top right corner and runs script text from its
 * parts. OnStart finds the canvas and hides it, and OnUpdate times presses only while it is
 * hidden. A press that lasts calls Show, which passes through the access check to Open. The three
 * assets, the input field and the panel's widgets all hand their text to DoString, which puts it
 * in one shared module.
 */
#include "framework/tools/gm_plugin.h"

#include <fmt/core.h>

#include "engine/input/input.h"
#include "engine/reflect/class.h"
#include "engine/scene/app.h"
#include "framework/core/lua_svr.h"
#include "framework/tools/gm_password_check.h"

namespace tarvo {
namespace {

constexpr double kLongPressSeconds = 1;
// A share of the screen's width and height, from the bottom left: at 1000 by 500 pixels the corner
// begins at x 800 and y 400.
constexpr float kCornerStart = 0.8f;

// What goes between the quotes of a Lua string that is this text.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const std::uint8_t byte : AsBytes(text)) {
        // The bytes are unsigned, so those of 0x80 and up are not below a space, and UTF-8 text
        // passes unchanged.
        const bool isSpecial = byte < ' ' || byte == '"' || byte == '\\';
        // Lua reads up to three decimal digits after a backslash, so the number is padded. A
        // newline followed by "7" becomes \0107, whereas \10 followed by 7 would be read as
        // character 107, a "k".
        escaped +=
            isSpecial ? fmt::format("\\{:03}", byte) : std::string(1, static_cast<char>(byte));
    }
    return escaped;
}

}  // namespace

void GMPlugin::Describe(Class<GMPlugin>& c) {
    c.Base<Component>()
        .Summary(
            "The testers' hidden console: a press of over a second in the top right corner (the "
            "last fifth of the screen each way) opens its panel, behind the access prompt on a "
            "phone, and its texts and widgets run script text in the module \"gm_plugin\".")
        .Field("instance", &instance, "the panel that was created last, or nil")
        .Field("root", &GMPlugin::root, kNotAuthored,
               "the visible part, the child \"Canvas\", hidden at the start")
        .Field("alg", &GMPlugin::alg, "script text run first each time the panel opens")
        .Field("genConf", &GMPlugin::genConf, "script text run second each time the panel opens")
        .Field("genLua", &GMPlugin::genLua, "script text run third each time the panel opens")
        .Field("input", &GMPlugin::input, "where the tester types script text or a GM command")
        .Field("outPut", &GMPlugin::outPut, "the text that OutputCallBackHandler writes into")
        .Field("gen", &GMPlugin::gen, "named references to the panel's parts, for the scripts")
        .Field("downPos", &GMPlugin::downPos, kNotAuthored,
               "where the timed press began, in screen pixels from the bottom left")
        .Field("downTime", &GMPlugin::downTime, kNotAuthored,
               "when the timed press began, in seconds of game time; -1 while none is timed")
        .Method("Show", &GMPlugin::Show,
                "shows the panel and runs alg, genConf and genLua; on a phone only once the "
                "access code has been given")
        .Method("Hide", &GMPlugin::Hide, "hides the panel")
        .Method("Btn_DoLua", &GMPlugin::Btn_DoLua, "runs the text of input as script")
        .Method("Btn_DoChat", &GMPlugin::Btn_DoChat,
                "has the scripts' Rpc send the text of input as a GM command, as Rpc:gm({gm = "
                "text})")
        .Method("OutputCallBackHandler", &GMPlugin::OutputCallBackHandler,
                "writes a text into outPut")
        .Method(
            "DoString", [](GMPlugin&, std::string_view text) { DoString(text); },
            "runs script text in the module \"gm_plugin\", which sees the globals; an error is "
            "logged, not raised, and without a VM nothing happens")
        .Static("DoString", &DoString,
                "runs script text in the module \"gm_plugin\", as the method of that name does");
}

void GMPlugin::OnStart() {
    const Transform* const canvas = GetTransform().Find("Canvas");
    if (!canvas) throw Error("the GM panel \"" + Name() + "\" has no child \"Canvas\"");
    root = canvas->GetSceneObject();
    Hide();
}

void GMPlugin::OnUpdate() {
    if (!root || root->IsActive()) return;
    if (Input::PointerDown()) {
        downTime = Time::Now();
        downPos = Input::PointerPosition();
    }
    // Uses the place where the press began, so moving the pointer while holding changes nothing.
    const Vector2 at = downPos / Screen::Size();
    // The test for a positive downTime shuts out the idle -1, which would otherwise pass for an
    // old press: at 5 seconds, 5 - (-1) is 6, well over the limit.
    if (downTime > 0 && Time::Now() - downTime > kLongPressSeconds && at.x >= kCornerStart &&
        at.y >= kCornerStart) {
        // Reset before Show, because the access prompt may leave the panel hidden. The same hold
        // would then call Show again on the next update.
        downTime = -1;
        Show();
    }
    if (Input::PointerUp()) downTime = -1;
}

void GMPlugin::Show() {
    // The callback may come much later, when the code has been typed, so it holds a Ref and looks
    // whether the panel is still there.
    GMPasswordCheck::Instance().CheckPassword([panel = Ref(*this)] {
        if (panel) panel->Open();
    });
}

void GMPlugin::Open() {
    root->SetActive(true);
    for (const std::shared_ptr<TextAsset>& script : {alg, genConf, genLua}) {
        // Each of the three may be left out without stopping the others.
        if (script) DoString(script->Text());
    }
}

void GMPlugin::Hide() {
    if (root) root->SetActive(false);
}

void GMPlugin::DoString(std::string_view text) {
    const std::shared_ptr<Vm> vm = LuaSvr::RunningVm();
    const std::string chunk = fmt::format("module('gm_plugin',package.seeall)\r\n{}", text);
    if (vm) Succeeds([&] { vm->Run(AsBytes(chunk), "gm_plugin"); });
}

void GMPlugin::Btn_DoChat() {
    // The doubled braces are fmt's way to write single ones. The input a"b gives
    // Rpc:gm({gm="a\034b"}).
    DoString(fmt::format("Rpc:gm({{gm=\"{}\"}})", Escaped(InputText())));
}

void GMPlugin::OutputCallBackHandler(const std::string& text) { outPut->SetText(text); }

std::string GMPlugin::InputText() const { return input->GetText(); }

}  // namespace tarvo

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
constexpr float kCornerStart = 0.8f;

// What goes between the quotes of a Lua string that is this text.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const std::uint8_t byte : AsBytes(text)) {
        const bool isSpecial = byte < ' ' || byte == '"' || byte == '\\';
        escaped +=
            isSpecial ? fmt::format("\\{:03}", byte) : std::string(1, static_cast<char>(byte));
    }
    return escaped;
}

}  // namespace

void GMPlugin::Describe(Class<GMPlugin>& c) {
    c.Base<Component>()
        .Field("instance", &instance)
        .Field("root", &GMPlugin::root, kNotAuthored)
        .Field("alg", &GMPlugin::alg)
        .Field("genConf", &GMPlugin::genConf)
        .Field("genLua", &GMPlugin::genLua)
        .Field("input", &GMPlugin::input)
        .Field("outPut", &GMPlugin::outPut)
        .Field("gen", &GMPlugin::gen)
        .Field("downPos", &GMPlugin::downPos, kNotAuthored)
        .Field("downTime", &GMPlugin::downTime, kNotAuthored)
        .Method("Show", &GMPlugin::Show)
        .Method("Hide", &GMPlugin::Hide)
        .Method("Btn_DoLua", &GMPlugin::Btn_DoLua)
        .Method("Btn_DoChat", &GMPlugin::Btn_DoChat)
        .Method("OutputCallBackHandler", &GMPlugin::OutputCallBackHandler)
        .Method("DoString", [](GMPlugin&, std::string_view text) { DoString(text); })
        .Static("DoString", &DoString);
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
    const Vector2 at = downPos / Screen::Size();
    if (downTime > 0 && Time::Now() - downTime > kLongPressSeconds && at.x >= kCornerStart &&
        at.y >= kCornerStart) {
        downTime = -1;
        Show();
    }
    if (Input::PointerUp()) downTime = -1;
}

void GMPlugin::Show() {
    GMPasswordCheck::Instance().CheckPassword([panel = Ref(*this)] {
        if (panel) panel->Open();
    });
}

void GMPlugin::Open() {
    root->SetActive(true);
    for (const std::shared_ptr<TextAsset>& script : {alg, genConf, genLua}) {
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
    DoString(fmt::format("Rpc:gm({{gm=\"{}\"}})", Escaped(InputText())));
}

void GMPlugin::OutputCallBackHandler(const std::string& text) { outPut->SetText(text); }

std::string GMPlugin::InputText() const { return input->GetText(); }

}  // namespace tarvo

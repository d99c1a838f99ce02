#include <fmt/core.h>

#include "engine/scene/app.h"
#include "framework/tools/gm_plugin.h"
#include "tests/support/gestures.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

struct GmConsoleTest : UiTest {
    GmConsoleTest() {
        Screen::Resize(375, 750);
        Lua("Engine.Instantiate(Engine.Resources.Load('GMPlugin'))");
        RunFrames();
    }

    static void Hold(Vector2 at, double seconds) {
        Press(at);
        RunSeconds(seconds);
        Release(at);
    }

    static bool IsOpen() { return GMPlugin::instance->root->IsActive(); }
    static bool IsPrompting() { return SceneObject::Find("GMPasswordCheck") != nullptr; }
    static Vector2 Part(std::string_view name) {
        return CenterOf(*GMPlugin::instance->root->GetTransform().Find(name));
    }

    const Vector2 corner{340, 710};
};

TEST_F(GmConsoleTest, OnlyALongPressInTheCornerOpensThePanelWhichRunsItsScriptsInOrder) {
    AddResources({{"a.txt", ToBytes("order = 'a'")}, {"b.txt", ToBytes("order = order .. 'b'")}});
    Lua("local gm = GMPlugin.instance gm.alg, gm.genLua = Engine.Resources.Load('a'), "
        "Engine.Resources.Load('b')");
    Hold(corner, 0.9);
    Hold({190, 710}, 1.5);
    EXPECT_FALSE(IsOpen());
    Hold(corner, 1.5);
    EXPECT_TRUE(IsOpen());
    Lua("assert(gm_plugin.order == 'ab' and order == nil)");
    Click(Part("Close"));
    EXPECT_FALSE(IsOpen());
}

TEST_F(GmConsoleTest, TypedTextIsRunOrSentExactlyAsTyped) {
    Lua("Rpc = {gm = function(_, command) sent = command.gm end} GMPlugin.instance:Show()");
    const std::string hostile = "\"}) os.exit(3) --\\\n1 背";
    GMPlugin::instance->input->SetText(hostile);
    Click(Part("Send"));
    EXPECT_EQ(Eval("sent"), hostile);

    Click(Part("Run"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("unfinished string")));
    GMPlugin::instance->input->SetText("GMPlugin.instance:OutputCallBackHandler('= ' .. 6 * 7)");
    Click(Part("Run"));
    Shot();
    EXPECT_EQ(Eval("GMPlugin.instance.outPut.text"), "= 42");
}

TEST_F(GmConsoleTest, APhoneWithoutAnAccessCodeNeverPromptsAndAWrongCodeOpensNothing) {
    App::platform = Platform::Android;
    Lua("GMPasswordCheck.GMPassword = ''");
    Hold(corner, 1.5);
    EXPECT_FALSE(IsPrompting() || IsOpen());

    Lua("GMPasswordCheck.GMPassword = '24681357'");
    Hold(corner, 1.5);
    TypeText("2468135");
    Shot();
    EXPECT_TRUE(IsPrompting() && !IsOpen());
    for (float y = 280; y > 200 && IsPrompting(); y -= 10) Click({40, y});
    EXPECT_FALSE(IsPrompting() || IsOpen()) << "its Close button is below the field";
}

TEST_F(GmConsoleTest, WidgetsRunTheirTextsWithTheirControlInAGlobal) {
    Lua("log = {}");
    const auto add = [&](std::string_view control, std::string_view widget,
                         std::string_view shown) {
        return &Build(
            fmt::format(
                R"json({{"components": [{{"type": "Image"}}, {{"type": {0}}}, {{"type": "{1}",
            "luaInit": "log[#log + 1] = 'init'", "lua": "log[#log + 1] = tostring({2})"}}]}})json",
                control, widget, shown),
            &canvas->GetTransform());
    };
    Click(CenterOf(add(R"("Toggle")", "GMPluginToggleAction", "value and gm_plugin_toggle.isOn")
                       ->GetTransform()));
    add(R"("InputField")", "GMPluginInputAction", "gm_plugin_input.text");
    add(R"("Dropdown", "options": ["a", "b"])", "GMPluginDropdown", "gm_plugin_dropdown.value");
    const SceneObject& button = Build(R"({"components": [{"type": "Image"}, {"type": "Button"},
        {"type": "GMPluginBtnAction", "lua": "gm_plugin_input.text = 'x' gm_plugin_dropdown.value = 1"}]})",
                                      &canvas->GetTransform());
    Click(CenterOf(button.GetTransform()));
    EXPECT_EQ(Eval("table.concat(log, ' ')"), "init true init init x 1");
}

TEST(GmConsoleInThePlayerTest, OnAPhoneTheCodeIsAskedForOnceOnAnInstallation) {
    const TestApp app(R"(
        GMPasswordCheck.GMPassword = "24681357"
        Engine.Instantiate(Engine.Resources.Load("GMPlugin"))
    )");
    const auto play = [&](std::string_view code) {
        const std::string input = app.folder.Write("input", fmt::format(R"json(
            {{"frame": 5, "pointer": "down", "x": 140, "y": 290}}
            {{"frame": 80, "pointer": "up", "x": 140, "y": 290}}
            {{"frame": 85, "text": "{}"}}
            {{"frame": 90, "pointer": "down", "x": 75, "y": 230}}
            {{"frame": 91, "pointer": "up", "x": 75, "y": 230}}
            {{"frame": 93, "text": "print('from the ' .. 'console')"}}
            {{"frame": 95, "pointer": "down", "x": 27, "y": 173}}
            {{"frame": 96, "pointer": "up", "x": 27, "y": 173}})json",
                                                                        code));
        return app.Run(100, {"--platform", "android", "--size", "150x300", "--input", input})
            .output;
    };
    EXPECT_THAT(play("11111111"), testing::Not(HasSubstr("from the console")));
    EXPECT_THAT(play("24681357"), HasSubstr("from the console"));
    EXPECT_THAT(play("not needed"), HasSubstr("from the console"));
}

}  // namespace
}  // namespace tarvo

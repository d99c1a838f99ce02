/*
 * Tests windows from opening to teardown, constants looked up by key, and elements that fit
 * themselves to the screen, the notch or their parent. The window tests share one JSON template
 * and drive it from Lua, where callbacks append to a log whose text proves both order and timing.
 * The layout tests set the static screen size and notch flag before they build or re-enable
 * elements, as the expected numbers depend on them. Expected warnings and errors are taken from
 * the log and compared in full.
 */
#include <fmt/core.h>

#include "engine/scene/app.h"
#include "framework/ui/controls/mediator.h"
#include "framework/ui/controls/notch_adjust.h"
#include "tests/support/fixture.h"

namespace tarvo {
namespace {

using WindowTest = EngineTest;

// The name body occurs twice: a lookup gives the first entry, while Length counts all three. The
// opening list has a null entry and two tweens of 0.25 s and 0.5 s, so an opening lasts 0.5 s; the
// delay of 9 does not count. The closing list has just the tween of 0.25 s.
constexpr std::string_view kWindow = R"({"name": "Bag", "active": false,
    "components": [
        {"type": "Mediator", "names": ["body", "pop", "body"],
         "monos": [{"ref": "Body"}, {"ref": "Body", "type": "ScaleAnimation"}, {"ref": ""}]},
        {"type": "MediatorOpenAnim", "monos": [null, {"ref": "Body", "type": "ScaleAnimation"},
                                               {"ref": "Body", "type": "RotateAnimation"}]},
        {"type": "MediatorCloseAnim", "monos": [{"ref": "Body", "type": "ScaleAnimation"}]}],
    "children": [{"name": "Body", "components": [{"type": "ScaleAnimation", "duration": 0.25},
                                                 {"type": "RotateAnimation", "duration": 0.5, "delay": 9}]}]})";

// The member bag is built by its initializer before the constructor body runs, so the body can
// already hand it to Lua. Each function made by note reads bag.active when it is called, not when
// it is made, so the log also shows whether the window was active at that moment.
struct MediatorTest : EngineTest {
    MediatorTest() {
        SetGlobal("bag", bag);
        Lua(R"(
            window, log = bag:GetComponent(Mediator), ""
            function note(what) return function() log = log .. what .. tostring(bag.active) .. " " end end
        )");
    }

    SceneObject& bag = Build(kWindow);
};

TEST_F(MediatorTest, PartsAreFoundByNameUntilTheTeardownAndStoredValuesOutlastIt) {
    // HasKey is silent about a missing name, whereas Get warns, which gives two warnings for three
    // failed lookups. After Destroy the Length is 0 and Get raises an error, yet HasKey still
    // knows the name and the cached values can still be read.
    Lua(R"(
        assert(window:Get("body") == bag.transform:Find("Body").sceneObject and window.Length == 3)
        assert(window:Get("pop").duration == 0.25 and window:Get("gone") == nil and not window:HasKey("gone"))
        assert(window:Get("bdoy") == nil)
        local state = {}
        window:SaveCache("state", state)
        window:SaveCache("self", window)
        window:Destroy()
        assert(window.isDestroyed and window.Length == 0 and window:HasKey("pop") and not pcall(window.Get, window, "pop"))
        assert(window:GetCache("state") == state and window:GetCache("self") == window)
    )");
    EXPECT_THAT(
        TakeWarnings(),
        ElementsAre("BagReferGameObjects : not found the key [gone] (on the object \"Bag\")",
                    "BagReferGameObjects : not found the key [bdoy] (on the object "
                    "\"Bag\"; did you mean body?)"));
}

TEST_F(MediatorTest, AWindowCallsBackAfterItsLongestTweenAndClosingDropsAPendingOpen) {
    Lua("window:Open(note('open:'))");
    // This stops one step short of the longest tween, so that the single frame below is the one in
    // which the callback comes.
    RunSeconds(0.5 - kStep);
    EXPECT_EQ(Eval("log"), "");
    RunFrames();
    // Close comes while the second opening is still running, so its callback is dropped for good.
    // The close callback logs true because the window is deactivated only after it.
    Lua("assert(log == 'open:true ') log = '' window:Open(note('dropped:')) "
        "window:Close(note('close:'))");
    RunSeconds(1);
    Lua("assert(log == 'close:true ' and not bag.active and not window:Get('pop').isClock)");
}

TEST_F(MediatorTest, AClosedWindowCanBeDisposedOfAlsoFromItsOwnCloseCallback) {
    // Two Dispose calls, one from inside the close callback and one afterwards, must leave a
    // single entry in the log.
    Lua("window:Open() window:Close(function() window:Dispose(note('disposed:')) end)");
    RunSeconds(1);
    Lua("window:Dispose(note('disposed:')) assert(log == 'disposed:false ' and not "
        "Engine.IsAlive(bag))");
    RunFrames();
    Lua("assert(window.isDestroyed and window.Length == 0)");
}

TEST_F(MediatorTest, TheCloseHookRunsFirstAlsoWhenTheWindowIsClosedAlready) {
    Lua("window:Open()");
    int hooks = 0;
    bag.GetComponent<MediatorCloseAnim>()->onClosePlay = [&] {
        Lua("log = log .. 'hook '");
        ++hooks;
    };
    Lua("window:Close(note('close:'))");
    RunSeconds(1);
    // The window is closed by now, but disposing of it still runs the hook ahead of the callback,
    // which brings the count to 2.
    Lua("window:Dispose(note('disposed:'))");
    RunSeconds(1);
    EXPECT_EQ(Eval("log"), "hook close:true hook disposed:false ");
    EXPECT_EQ(hooks, 2);
}

TEST_F(WindowTest, ARatioFixThatKnowsNoAspectSetsOnlyTheSideThatItMatches) {
    Transform& parent = Build(R"({"rect": {"sizeDelta": [600, 1000]}})").GetTransform();
    // With its spread anchors the element would measure 0.2 * 600 + 100 = 220 by 0.2 * 1000 + 50 =
    // 250. The matched side takes the parent's full length, and the other ends up at its plain
    // sizeDelta, 50 or 100.
    const std::pair<const char*, Vector2> cases[] = {{"Width", {600, 50}}, {"Height", {100, 1000}}};
    for (const auto& [solution, size] : cases) {
        const SceneObject& element = Build(fmt::format(R"({{"rect": {{"anchorMin": [0.4, 0.4],
            "anchorMax": [0.6, 0.6], "sizeDelta": [100, 50]}}, "components": [{{"type": "TImage"}},
            {{"type": "RatioFix", "solution": "{}"}}]}})",
                                                       solution),
                                           &parent);
        EXPECT_EQ(element.GetTransform().GetRect().Size(), size) << solution;
    }
}

TEST_F(WindowTest, TypedConstantsGiveIntegersOrTheirText) {
    // The first of two equal keys wins, so n stays 3 and the second is reported. The entry of type
    // float yields its stringValue, not 1.5.
    SetGlobal("o", Build(R"({"components": [{"type": "ReferHashMap", "values": [
        {"key": "n", "type": "int", "intValue": 3}, {"key": "n", "type": "int", "intValue": 4},
        {"key": "f", "type": "float", "floatValue": 1.5, "stringValue": "text"}]}]})"));
    Lua("local map = o:GetComponent(ReferHashMap) assert(map:Get('n') == 3 and map:Get('f') == "
        "'text' and not map:Get('x'))");
    EXPECT_THAT(TakeErrors(), ElementsAre("Duplicate ReferHashMapKeyValue Key Error n",
                                          "Cant Find ReferHashMapKeyValue Key Error x"));
}

TEST_F(WindowTest, WindowsWaitForTheRootAndThenKeepTheirOrderInTheirLayersInset) {
    Screen::Resize(1080, 2340);
    NotchAdjust::isNotch = true;
    const auto open = [](std::string_view name, int order, std::string_view layer = "PopupUI") {
        return &Build(fmt::format(
            R"({{"name": "{}", "components": [{{"type": "UIAutoPath", "uiRoot": "{}", "uiLayer": {}}}]}})",
            name, layer, order));
    };
    // There is no root yet, which accounts for the first warning. The window must find its layer
    // by itself once the root exists.
    SceneObject* const early = open("early", 100);
    Lua("Engine.Instantiate(Engine.Resources.Load('UIRoot'))");
    RunSeconds(0.125);
    open("top", 150);
    open("bottom", 50);
    open("same", 100);
    open("lost", 100, "Nowhere");
    // Switched off and on last, this window ends up behind its equal in the child order: 50, 100,
    // 100, 150.
    early->SetActive(false);
    early->SetActive(true);

    const Transform& inset = *early->GetTransform().Parent();
    std::vector<std::string> order;
    for (const Transform* child : inset.Children()) order.push_back(child->Name());
    EXPECT_THAT(order, ElementsAre("bottom", "same", "early", "top"));
    EXPECT_EQ(&inset.GetSceneObject(), SceneObject::Find("UIRoot/LayerTop/PopupUI/Adjust"));
    // The canvas is 750 wide, so a screen of 1080 by 2340 makes it 750 * 2340 / 1080 = 1625 high.
    // The inset takes 62.5 and 30 off that.
    EXPECT_NEAR(inset.GetRect().height, 1625 - 62.5 - 30, 0.01);
    EXPECT_THAT(TakeWarnings(),
                ElementsAre("UIAutoPath.instance is null", "UIAutoPath.Layer Nowhere is null"));
}

TEST_F(WindowTest, ElementsFitTheNotchTheScreensShapeAndTheirParent) {
    // Each component text starts inside the JSON value of "type", so it can close the name and add
    // fields. Some rows can be checked by hand: a ratio of 3 to 4 on a width of 750 gives 1000;
    // Match scales 100 by 100 to the parent's 600 by 1000, hence 6 and 10; an aspect of 2 to 1
    // covers that parent at 2000 by 1000. Growing by 62.5 with a shift of 31.25 leaves the bottom
    // edge in place.
    const struct {
        const char* component;
        int screenHeight;
        Vector2 size;
        Vector2 position;
        Vector3 scale{1};
    } cases[] = {
        {R"("NotchAdjustPos", "_offset": [10, 0])", 2340, {100, 100}, {10, 62.5}},
        {R"("NotchAdjustPos", "_offset": [10, 0])", 2160, {100, 100}, {0, 0}},
        {R"("NotchAdjustBottomPos")", 2340, {100, 100}, {0, -30}},
        {R"("NotchAdjustSizeOffset")", 2200, {100, 160}, {0, 0}},
        {R"("NotchAdjustBottomSizeOffset", "offset": [1, 2])", 2340, {101, 102}, {0, 0}},
        {R"("NotchAdjustSize")", 2340, {750, 1500}, {0, 0}},
        {R"("NoNotchAdjust")", 2340, {50, 110}, {-25, 5}},
        {R"("RatioAdjust", "supposeRatio": [3, 4])", 1920, {750, 1000}, {0, 0}},
        {R"("RatioAdjust", "supposeRatio": [2, 0])", 2340, {100, 1062.5}, {0, 31.25}},
        {R"("RatioAdjustScale", "adjustType": "Match")", 1920, {100, 100}, {0, 0}, {6, 10, 6}},
        {R"("RatioAdjustHeight")", 2160, {100, 126.316}, {0, 0}},
        {R"("RatioAdjustHeight", "fitNotch": 5)", 2640, {100, 155}, {0, 0}},
        {R"("RatioAdjustScaleSelf", "ratioMin": [1, 2, 3], "ratioMax": [1, 2, 4])",
         2340,
         {100, 100},
         {0, 0},
         Vector3(3)},
        {R"("RatioFix", "aspectRatio": [2, 1])", 1920, {2000, 1000}, {0, 0}},
        {R"("RatioFix", "solution": "Width")", 1920, {600, 100}, {0, 0}},
    };
    Transform& parent = Build(R"({"rect": {"sizeDelta": [600, 1000]}})").GetTransform();
    for (const auto& [component, screenHeight, size, position, scale] : cases) {
        Screen::Resize(1080, screenHeight);
        // IsWideScreen depends on the size set just above, so the order of these two lines
        // matters.
        NotchAdjust::isNotch = NotchAdjust::IsWideScreen();
        SceneObject& element =
            Build(fmt::format(R"({{"components": [{{"type": {}}}]}})", component), &parent);
        // A second activation must not add its adjustment again: an offset of 62.5 has to stay
        // 62.5.
        element.SetActive(false);
        element.SetActive(true);
        const Transform& rect = element.GetTransform();
        EXPECT_LT(glm::distance(rect.GetRect().Size(), size), 0.01f) << component;
        EXPECT_LT(glm::distance(rect.AnchoredPosition(), position), 0.01f) << component;
        EXPECT_EQ(rect.LocalScale(), scale) << component;
    }
}

}  // namespace
}  // namespace tarvo

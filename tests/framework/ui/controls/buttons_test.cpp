/*
 * Drives the buttons, tabs, sliders and touch areas with simulated pointer input and checks the
 * visible state and the callbacks that result. Controls are placed on the test canvas, some of
 * them built from JSON, and Lua is used where a script would set or read them. Components that
 * need their fields from the start go through Attach. The checks within a test build on each
 * other, since a selection, a value or a disabled state carries over to the next step.
 */
#include "engine/reflect/class.h"
#include "framework/ui/controls/button_scale.h"
#include "framework/ui/controls/button_switches.h"
#include "framework/ui/controls/slider_component.h"
#include "framework/ui/controls/tab_group.h"
#include "framework/ui/controls/touch_areas.h"
#include "framework/ui/controls/ui_slider_input.h"
#include "tests/support/gestures.h"

namespace tarvo {
namespace {

class KitControlsTest : public UiTest {
protected:
    // Adds a component and sets it up before it is created.
    template <class T, class SetUp>
    static T& Attach(const Component& beside, SetUp setUp) {
        SceneObject& object = beside.GetSceneObject();
        // On an inactive object the new component is not created yet, so setUp can fill in its
        // fields first. SetActive(true) then creates it with those values, after switching the
        // whole object off and on.
        object.SetActive(false);
        T& component = object.AddComponent<T>();
        setUp(component);
        object.SetActive(true);
        return component;
    }

    // Makes a button in the row at the given x and gives it one object to show while it is
    // selected and another for while it is not.
    TabBtn& AddTab(float x, const Component& row) const {
        auto& tab =
            AddControl<TButton>({x, 0, 100, 100}, &row).GetSceneObject().AddComponent<TabBtn>();
        tab.selectState = Place({}, &tab);
        tab.unselectState = Place({}, &tab);
        return tab;
    }
};

TEST_F(KitControlsTest, AHoverButtonIsDraggedWithinItsCanvasWithoutAClick) {
    auto& button = AddControl<THoverButton>({});
    Transform& rect = button.GetTransform();
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({100, 50});
    SetGlobal("b", button);
    Lua("clicks = 0; b.onClick:Add(function() clicks = clicks + 1 end)"
        "b.pressureChange = function(p) pressure = p end");
    // The drag asks for 190 each way, but the button has to stay whole on the 400 by 400 canvas:
    // 200 - 100 / 2 = 150 across and 200 - 50 / 2 = 175 up.
    Drag({200, 200}, {390, 390});
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(150, 175));
    EXPECT_EQ(Eval("clicks"), "0");

    // Posted directly because this press needs a pressure of its own. The callback last hears 0.5
    // for the 0.4 sent here.
    Input::PostPointer(0, PointerAction::Down, CenterOf(button), 0.4f);
    RunFrames();
    Release(CenterOf(button));
    Lua("assert(clicks == 1 and pressure == 0.5)");
}

TEST_F(KitControlsTest, TouchAreasTakeTheirQuadAndLongSwipesOnly) {
    auto& quad = Add<VantuCHittest>({0, 0, 400, 400});
    quad.GetTransform().SetPivot({0, 0});
    quad.GetTransform().SetAnchoredPosition({0, 0});
    // The second pass has b and d exchanged and expects the same hits, so the order of the corners
    // must not matter. The edge at x = 100 is already outside.
    for (int order = 0; order < 2; ++order, std::swap(quad.b, quad.d)) {
        EXPECT_EQ(Canvas::GraphicAt({99, 50}), &quad);
        EXPECT_EQ(Canvas::GraphicAt({100, 50}), nullptr);
    }
    std::vector<Vector2> swipes;
    Add<TSwipGraphic>({0, 0, 400, 400}).swipAction = [&](Vector2 to) { swipes.push_back(to); };
    // This drag is over 100 long but goes just 30 sideways, and it is not reported. The next one
    // goes 100 to the left and arrives as the direction (-1, 0).
    Drag({200, 200}, {170, 100});
    Drag({200, 200}, {100, 200});
    EXPECT_THAT(swipes, ElementsAre(Vector2(-1, 0)));
}

TEST_F(KitControlsTest, FeedbackFollowsThePressUntilTheButtonIsDisabled) {
    auto& button = AddControl<TButton>({0, 0, 100, 100});
    Graphic& face = *button.targetGraphic;
    Attach<ButtonColorSwitch>(button, [&](auto& looks) {
        looks.target = face;
        looks.normal = ToColor(kGreen);
        looks.down = ToColor(kRed);
        looks.disable = ToColor(kBlue);
    });
    Attach<ButtonScale>(button, [](auto& scale) {
        // Four frames into a growth of eight steps the scale stands at 1.05. With no tail time it
        // is back at 1 as soon as the button is released.
        scale.headTime = 8 * kStep;
        scale.tailTime = 0;
    });
    const auto scale = [&] { return button.GetTransform().LocalScale().x; };
    Press({50, 50});
    RunFrames(4);
    EXPECT_FLOAT_EQ(scale(), 1.05f);
    EXPECT_EQ(face.GetColor(), ToColor(kRed));
    Release({50, 50});
    EXPECT_EQ(scale(), 1);
    EXPECT_EQ(face.GetColor(), ToColor(kGreen));

    SetGlobal("b", button);
    // This button has no caption, so setting its text has no effect and reading it gives an empty
    // string.
    Lua("b.interactable = false; b.text = 'ignored'; assert(b.text == '')");
    EXPECT_EQ(face.GetColor(), ToColor(kBlue));
    Press({50, 50});
    RunFrames(4);
    EXPECT_EQ(scale(), 1);
    EXPECT_EQ(face.GetColor(), ToColor(kBlue));
}

TEST_F(KitControlsTest, AWarningGoesToTheSecondTextAndIsUndoneByItsStyleId) {
    // A style id is an index into colors. Entry 0 is null, so 1 is red and 2 is blue.
    Build(R"({"name": "Presets", "components": [{"type": "TTextStyleManager",
        "colors": [null, {"ref": "Red"}, {"ref": "Blue"}]}], "children": [
        {"name": "Red", "components": [{"type": "TTextStyleColor", "color": [1, 0, 0]}]},
        {"name": "Blue", "components": [{"type": "TTextStyleColor", "color": [0, 0, 1]}]}]})");
    auto& button = AddControl<TButton>({0, 0, 100, 100});
    auto& caption = Add<TText>();
    auto& mark = Add<TText>();
    mark.fontStyleID = 2;
    Attach<ButtonTextColorSwitch>(button, [&](auto& looks) {
        looks.target = caption;
        looks.warningTarget = mark;
        looks.normal = 2;
        looks.warning = 1;
    });
    button.SetWarning(true);
    // The warning colour goes to warningTarget while target keeps the normal style. Taking the
    // warning back returns the mark to its fontStyleID of 2.
    EXPECT_EQ(mark.GetColor(), ToColor(kRed));
    EXPECT_EQ(caption.GetColor(), ToColor(kBlue));
    button.SetWarning(false);
    EXPECT_EQ(mark.GetColor(), ToColor(kBlue));
}

TEST_F(KitControlsTest, ATabIsSelectedByAClickUnlessThatIsVetoed) {
    const Transform& row = Place({0, 0, 400, 100}).GetTransform();
    TabBtn& first = AddTab(0, row);
    AddTab(100, row).GetSceneObject().SetActive(false);
    TabBtn& second = AddTab(200, row);
    auto& group = row.GetSceneObject().AddComponent<TabGroup>();
    group.ctrlPage = true;
    group.pages = {Place({}), Place({})};
    SetGlobal("tabs", group);
    // Indices start at 1 and leave out the inactive tab, so second is tab 2 and the 3 is ignored.
    // The veto holds for clicks: setting curIdx to 1 works while open is false.
    Lua("seen = ''; tabs.onTabBtn = function(i) seen = seen .. i end; open = false\n"
        "tabs.preCheckEvent = function() return open end; tabs.curIdx = 1; tabs.curIdx = 3");
    Click(CenterOf(second));
    EXPECT_EQ(group.CurIdx(), 1);
    EXPECT_FALSE(group.pages[1]->IsActive());

    Lua("open = true");
    Click(CenterOf(second));
    Click(CenterOf(second));
    // The 1 comes from the script and the 2 from the first accepted click. A click on the tab that
    // is already selected reports nothing.
    EXPECT_EQ(Eval("seen"), "12");
    EXPECT_TRUE(group.pages[1]->IsActive() && second.selectState->IsActive());
    EXPECT_FALSE(group.pages[0]->IsActive() || first.selectState->IsActive());

    // Leaving tab 2 now finds no page to hide, which is logged once. The second click changes no
    // selection and adds no error.
    group.pages.pop_back();
    Click(CenterOf(first));
    Click(CenterOf(first));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("has no page 2")));
}

TEST_F(KitControlsTest, AProgressBarFillsWholeLevelsWhileItsLabelShowsTheEnd) {
    auto& bar = Add<SliderComponent>();
    bar.slider = Add<Slider>();
    bar.progressText = Add<Text>();
    int levels = 0;
    bar.LevelUpDir(80, 0, 100, nullptr);
    // The bar runs from 80 to 100, from 0 to 100 and from 0 to 30, filling up twice on the way. At
    // 300 units a second these 150 units take half a second, while the label shows the final 30%
    // from the start.
    bar.LevelUpAnim(30, 0, 100, 2, [&] { ++levels; });
    EXPECT_EQ(bar.progressText->GetText(), "30%");
    RunFrames();
    EXPECT_FLOAT_EQ(bar.GetValue(), 80 + 300 * kStep);
    RunSeconds(1);
    EXPECT_EQ(levels, 2);
    EXPECT_EQ(bar.GetValue(), 30);

    bar.progressType = ProgressType::Progress;
    // Numbers are shortened from 10,000 on, whatever their sign: 9999 stays as it is and 10000
    // becomes 10.0k.
    bar.LevelUpDir(-15000, 0, 1500000, nullptr);
    EXPECT_EQ(bar.progressText->GetText(), "-15.0k/1.5m");
    bar.LevelUpDir(9999, 0, 10000, nullptr);
    EXPECT_EQ(bar.progressText->GetText(), "9999/10.0k");
}

TEST_F(KitControlsTest, AnIntegerSliderIsSetByDraggingSteppingAndTyping) {
    auto& input = Attach<UISliderInput>(Add<Image>({}), [&](auto& parts) {
        parts.slider = AddControl<Slider>({0, 0, 100, 50});
        parts.moreButton = AddControl<Button>({200, 0, 50, 50});
        parts.addValue = 4;
    });
    int heard = -1;
    input.funcValueChanged = [&](int value) { heard = value; };
    input.SetRange(2, 12);
    // x = 52 on a slider 100 wide gives 2 + 0.52 * 10 = 7.2, which is rounded to 7. Two steps of 4
    // then lead to 11 and to 15, which is held at 12.
    Drag({10, 25}, {52, 25});
    EXPECT_EQ(heard, 7);
    Click({225, 25});
    Click({225, 25});
    EXPECT_EQ(heard, 12);
    // The -3 is raised to the minimum of 2, and 4.5 is ignored because it is no integer. SetValue
    // moves the slider without calling funcValueChanged, so heard is still 2.
    input.OnInputEndEdit("-3");
    input.OnInputEndEdit("4.5");
    input.SetValue(5);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(input.slider->GetValue(), 5);
}

TEST_F(KitControlsTest, AMaskSliderAndAToggleMoveAndShowTheirParts) {
    SetGlobal("o",
              Build(R"({"name": "Parts", "components": [{"type": "Image"}, {"type": "TToggle"}],
        "children": [{"name": "ctrl", "rect": {"sizeDelta": [200, 10]}, "components": [
            {"type": "TSliderMask", "maxValue": 100, "mask": {"ref": "ctrl"}, "follow": {"ref": "select"}}]},
        {"name": "select"}, {"name": "unselect"}]})",
                    &canvas->GetTransform()));
    RunFrames();
    Lua("on, off = o.transform:Find('select'), o.transform:Find('unselect')\n"
        "assert(off.sceneObject.active and not on.sceneObject.active)");
    Click({200, 200});
    // 25 of 100 on a width of 200 is 50, so the mask stands at 50 - 200 = -150 and the follower at
    // 150. The value reads 0 again after the frame.
    Lua("assert(on.sceneObject.active and not off.sceneObject.active)\n"
        "s = o.transform:Find('ctrl').sceneObject:GetComponent(TSliderMask); s.value = 25");
    RunFrames();
    Lua("assert(s.mask.anchoredPosition.x == -150 and on.anchoredPosition.x == 150 and s.value == "
        "0)");
}

}  // namespace
}  // namespace tarvo

/*
 * Drives the controls as a user would, with presses, drags and keys, and checks what comes out:
 * the pixels of a shot, the events raised or the text held. Controls are added to the fixture's
 * canvas or built from a JSON template, and listeners are attached before the gestures whose
 * events they record. Positions count from the lower left, so a larger y is higher up. Where
 * events are collected in a vector, an extra or missing one fails the check just as a wrong value
 * does.
 */
#include "engine/base/files.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/gui.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/controls/plain_parts.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/controls/toggle.h"
#include "tests/support/gestures.h"

namespace tarvo {
namespace {

using BaseControlsTest = UiTest;

// Three clicks are tried and one counts: the press and release at the start. The second falls
// while the group around the button is switched off, the third while the button itself is, so the
// Lua counter stops at 1. The disabled colour shows while the button's own flag is still on,
// because the group's state reaches its children.
TEST_F(BaseControlsTest, AButtonShowsItsStateAndClicksOnlyWhileItMay) {
    auto& group = Add<AlphaGroup>({0, 0, 400, 400});
    auto& button = AddControl<Button>({0, 0, 100, 100}, &group);
    button.pressedColor = ToColor(kRed);
    button.disabledColor = ToColor(kBlue);
    SetGlobal("button", button);
    Lua("clicks = 0; button.onClick:Add(function() clicks = clicks + 1 end)");
    Press({50, 50});
    RunSeconds(0.2);
    EXPECT_THAT(Shot().At(50, 50), Shows(kRed));
    Release({50, 50});
    group.SetInteractable(false);
    Click({50, 50});
    EXPECT_THAT(Shot().At(50, 50), Shows(kBlue));
    group.SetInteractable(true);
    Lua("button.interactable = false");
    Click({50, 50});
    EXPECT_EQ(Eval("clicks"), "1");
}

TEST_F(BaseControlsTest, ATemplateWiresEventsToTheComponentsOfItsOwnCopy) {
    SceneObject& form = Build(R"({"components": [{"type": "Image"},
        {"type": "Toggle", "onValueChanged": [
            {"target": {"ref": "Field", "type": "InputField"}, "method": "BeginEditing"}]}],
        "children": [{"name": "Field", "components": [{"type": "InputField", "text": "a",
            "onEndEdit": [{"target": {"ref": "", "type": "Toggle"}, "method": "Missing"}]}]}]})",
                              &canvas->GetTransform());
    // The click below still has to start editing after this, so Clear must leave alone the calls
    // that the template wired.
    form.GetComponent<Toggle>()->onValueChanged.Clear();
    Click({200, 200});
    TypeText("b");
    EXPECT_EQ(form.GetComponentInChildren<InputField>()->GetText(), "ab");
    HitKey(Key::Return);
    // Return ends the editing and so raises onEndEdit. Its target exists but the method does not,
    // which is reported as one error and not thrown.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Toggle has no method \"Missing\"")));
}

TEST_F(BaseControlsTest, ASliderFollowsThePointerAndPlacesItsFill) {
    auto& slider = AddControl<Slider>({100, 0, 200, 40});
    slider.fillRect = AddPanel(slider.GetTransform(), "Fill", ToColor(kGreen)).GetTransform();
    slider.direction = SliderDirection::RightToLeft;
    slider.SetMaxValue(10);
    slider.SetWholeNumbers(true);
    std::vector<float> values;
    slider.onValueChanged.Add([&](float value) { values.push_back(value); });
    // The bar runs from 300 down to 100, as the direction is right to left. The press at 258 gives
    // 42/200 of 10, rounded to 2; the step to 158 gives 7.1, so 7; the end at 58 lies past the bar
    // and is held to 10.
    Drag({258, 20}, {58, 20}, 2);
    // Lowering the maximum pulls the value from 10 down to 8 and raises the event, which is the
    // last value collected.
    slider.SetMaxValue(8);
    // With false no event is raised. The half rounds to the even 2, so the fill covers 2/8 of 200
    // and reaches from 300 to 250; rounding up to 3 would put green at 248 too.
    slider.Set(2.5f, false);
    EXPECT_THAT(values, ElementsAre(2, 7, 10, 8));
    const Picture shot = Shot();
    EXPECT_THAT(shot.At(252, 20), Shows(kGreen));
    EXPECT_THAT(shot.At(248, 20), ::testing::Not(Shows(kGreen)));
}

// The slider that the page on controls gives as the one to copy.
TEST_F(BaseControlsTest, TheDocumentedSliderKeepsItsFillInsideTheBarAndItsHandleAtTheValue) {
    const std::string page = ReadTextFile(SourcePath("docs/formats/text-and-controls.md"));
    // Takes the first JSON block after this phrase of the page; the 8 skips the opening fence with
    // its line break. Rewording the phrase in the page means changing it here as well.
    const std::size_t start = page.find("```json\n", page.find("A slider places its parts")) + 8;
    Resize(800, 200);
    SceneObject& volume =
        Build(page.substr(start, page.find("```", start) - start), &canvas->GetTransform());
    volume.GetComponent<Slider>()->SetValue(0.25f);
    const Picture shot = Shot();
    const Color32 bar{20, 26, 43, 255}, fill{255, 196, 77, 255}, handle{237, 242, 255, 255};
    // The bar spans 100 to 700 across and 80 to 120 up; the value is at 250.
    EXPECT_THAT(shot.At(175, 100), Shows(fill));
    EXPECT_THAT(shot.At(300, 100), Shows(bar));
    EXPECT_THAT(shot.At(95, 100), ::testing::Not(Shows(fill)));
    EXPECT_THAT(shot.At(175, 124), ::testing::Not(Shows(fill)));
    // The handle stands out above the bar, whose top is at 120: it covers 125 and has ended by
    // 131.
    EXPECT_THAT(shot.At(250, 125), Shows(handle));
    EXPECT_THAT(shot.At(250, 131), ::testing::Not(Shows(handle)));
}

TEST_F(BaseControlsTest, AGroupKeepsExactlyOneToggleOn) {
    auto& group = Add<ToggleGroup>();
    auto& first = AddControl<Toggle>({0, 0, 50, 50});
    auto& second = AddControl<Toggle>({100, 0, 50, 50});
    std::vector<bool> changes;
    first.onValueChanged.Add([&](bool on) { changes.push_back(on); });
    for (Toggle* toggle : {&first, &second}) toggle->SetGroup(&group);
    // The first click turns the first toggle on. The second may not turn it off and raises
    // nothing. The third turns the second toggle on and thereby the first one off, and the fourth
    // again changes nothing, hence just true and false.
    for (Toggle* toggle : {&first, &first, &second, &second}) Click(CenterOf(*toggle));
    EXPECT_THAT(changes, ElementsAre(true, false));
    EXPECT_EQ(group.ActiveToggle(), &second);
    group.allowSwitchOff = true;
    Click(CenterOf(second));
    EXPECT_EQ(group.ActiveToggle(), nullptr);
}

TEST_F(BaseControlsTest, ADropdownScrollsItsListAndClosesOnAnyClick) {
    auto& dropdown = AddControl<Dropdown>({0, 350, 200, 50});
    dropdown.captionText = AddLabel(dropdown.GetTransform(), Color::Black());
    for (char c = 'a'; c <= 'z'; ++c) dropdown.AddOptions({std::string(1, c)});
    Click(CenterOf(dropdown));
    Drag({100, 100}, {100, 200});
    Click({100, 275});
    EXPECT_EQ(dropdown.captionText->GetText(), "d");
    Click(CenterOf(dropdown));
    EXPECT_TRUE(dropdown.IsOpen());
    // This is to the right of the dropdown, which is 200 wide. Such a click closes the list
    // without choosing, so the value stays 3, the index of d counted from 0.
    Click({300, 275});
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_EQ(dropdown.GetValue(), 3);
}

TEST_F(BaseControlsTest, AFieldIsEditedAtItsCaretUntilEditingEnds) {
    auto& field = AddControl<InputField>({0, 0, 124, 40});
    Text& label = AddLabel(field.GetTransform(), Color::Black());
    field.textComponent = label;
    std::vector<std::string> ended;
    field.onEndEdit.Add([&](std::string text) { ended.push_back(text); });
    // No field is being edited yet, so these letters must not turn up in any of the texts below.
    TypeText("ignored");
    Click({100, 20});
    TypeText("a😀c");
    HitKey(Key::Left);
    // The caret stands between the emoji and the c. One Backspace has to take the whole emoji,
    // though it is two units in UTF-16.
    HitKey(Key::Backspace);
    TypeText("中");
    // A click at the left edge puts the caret before the a, which Delete then removes, leaving the
    // two characters that the click outside hands to onEndEdit.
    Click({1, 20});
    HitKey(Key::Delete);
    Click({300, 300});

    Click({100, 20});
    TypeText(" and a great deal more than fits");
    // The label shows the part of the text around the caret, here its end, and no more than its
    // width holds.
    EXPECT_THAT(label.GetText(), ::testing::EndsWith("than fits"));
    EXPECT_LE(label.PreferredWidth(), 100);
    // Escape drops what was typed since editing began, yet still raises onEndEdit, with the old
    // text. That is why the same text is collected twice.
    HitKey(Key::Escape);

    field.Editor().content = InputContent::Password;
    field.SetText("key");
    EXPECT_EQ(label.GetText(), "***");
    field.Editor().content = InputContent::Integer;
    field.Editor().characterLimit = 3;
    field.SetText("");
    Click({100, 20});
    // The first minus and the 1 are taken. The point, the x and the second minus are refused, as a
    // minus may only lead; the 2 makes three characters, so the 3 is over the limit.
    TypeText("-1.x-23");
    HitKey(Key::Return);
    EXPECT_THAT(ended, ElementsAre("中c", "中c", "-12"));
}

TEST_F(BaseControlsTest, AButtonSwapsItsSpriteWhileItIsPressed) {
    auto& button = AddControl<Button>({0, 0, 100, 100});
    button.transition = Transition::SpriteSwap;
    button.pressedSprite = Sprite::Of(TextureOf(1, {kRed}));
    Press({50, 50});
    EXPECT_THAT(Shot().At(50, 50), Shows(kRed));
    Release({50, 50});
    EXPECT_THAT(Shot().At(50, 50), Shows(kWhite));
}

TEST_F(BaseControlsTest, AnAnimatedButtonPlaysTheClipOfItsState) {
    // Both keys of the curve hold 2, so the scale is 2 at whatever time the clip is sampled. With
    // playOnEnable off, the scale of 1 before the press shows that nothing has played yet.
    AddResources({{"Pressed.json", ToBytes(R"({"type": "AnimationClip", "tracks": [
        {"property": "localScale.x", "curve": {"keys": [[0, 2, 0, 0], [1, 2, 0, 0]]}}]})")}});
    const SceneObject& button = Build(R"({"name": "Button", "components": [{"type": "Image"},
        {"type": "Button", "transition": "Animation"},
        {"type": "ClipPlayer", "playOnEnable": false, "clips": [{"asset": "Pressed"}]}]})",
                                      &canvas->GetTransform());
    RunFrames();
    EXPECT_EQ(button.GetTransform().LocalScale().x, 1);
    Press({200, 200});
    RunFrames();
    EXPECT_EQ(button.GetTransform().LocalScale().x, 2);
}

TEST_F(BaseControlsTest, AMultiLineFieldTakesReturnAndScrollsToItsCaret) {
    auto& field = AddControl<InputField>({0, 0, 200, 80});
    field.textComponent = AddLabel(field.GetTransform(), Color::Black());
    field.Editor().multiLine = true;
    Click({100, 40});
    for (const char* line : {"a", "b", "c", "d", "e"}) {
        TypeText(line);
        // In a field of several lines Return adds a line break and editing goes on, so the next
        // loop pass needs no new click.
        HitKey(Key::Return);
    }
    TypeText("last");
    EXPECT_EQ(field.GetText(), "a\nb\nc\nd\ne\nlast");
    EXPECT_THAT(field.textComponent->GetText(), ::testing::EndsWith("last"));
    // The label has dropped the first line to keep the caret in view, while the field itself still
    // holds all six.
    EXPECT_THAT(field.textComponent->GetText(), ::testing::Not(HasSubstr("a\n")));
}

TEST_F(BaseControlsTest, TheGuiShowsWhileItIsDescribedAndTakesTypingAndClicks) {
    // The fields exist only while OnGui describes them, so the text that TextField returns has to
    // be kept in code for the next call. Disabling the component stops the calls, and the window
    // goes with them.
    struct Prompt : Component {
        void OnGui() override {
            Gui::Space(100);
            code = Gui::TextField(code, {600, 100}, true);
            if (Gui::Button("Close")) SetEnabled(false);
        }
        std::string code;
    };
    Resize(750, 1500);
    auto& prompt = SceneObject::Create("Prompt").AddComponent<Prompt>();
    RunFrames();
    TypeText("abc");
    HitKey(Key::Backspace);
    EXPECT_EQ(prompt.code, "ab");
    EXPECT_THAT(Shot().At(20, 1240), ::testing::Not(Shows(kBlack)));
    // The point is 260 below the top, past the space and the text field, and so on the Close
    // button.
    Click({20, 1240});
    RunFrames();
    EXPECT_THAT(Shot().At(20, 1240), Shows(kBlack));
    EXPECT_FALSE(Input::wantsText);
}

}  // namespace
}  // namespace tarvo

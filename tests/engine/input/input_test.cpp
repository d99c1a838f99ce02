/*
 * Drives the engine's input from its three sources: events posted by the test, SDL's event queue,
 * and replay files. Posted events take effect when a frame runs, so the tests post, run a frame
 * and then look at Input's state. The replay tests start a whole app with a Lua script and judge
 * it by what it prints, since frame numbers there decide what is seen.
 */
#include <SDL2/SDL.h>

#include "engine/input/input_replay.h"
#include "engine/input/system_events.h"
#include "engine/scene/app.h"
#include "engine/scene/frame.h"
#include "tests/support/gestures.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

using InputTest = EngineTest;

// Down and up of one pointer are spread over two frames, or a script that looks once a frame would
// miss the tap. The first frame shows the press at (10, 20), where it went down, and the second
// shows the release.
TEST_F(InputTest, ATapWithinOneFrameIsStillAPressAndThenARelease) {
    Input::PostPointer(0, PointerAction::Down, {10, 20});
    Input::PostPointer(0, PointerAction::Up, {12, 20});
    RunFrames();
    EXPECT_TRUE(Input::PointerDown() && Input::PointerHeld() && !Input::PointerUp());
    EXPECT_EQ(Input::PointerPosition(), Vector2(10, 20));
    RunFrames();
    EXPECT_TRUE(!Input::PointerDown() && !Input::PointerHeld() && Input::PointerUp());
    EXPECT_EQ(Input::Touches()[0].phase, TouchPhase::Ended);
    Press({12, 20});
    // A press soon after, at the same place, counts on as a second tap. After a second without
    // touches the count starts again at 1.
    EXPECT_EQ(Input::Touches()[0].tapCount, 2);
    Release({12, 20});
    RunSeconds(1);
    EXPECT_THAT(Input::Touches(), IsEmpty());
    Press({12, 20});
    EXPECT_EQ(Input::Touches()[0].tapCount, 1);
}

// First means first to go down, not the lowest id: finger 3 comes before finger 1 and stays
// primary.
TEST_F(InputTest, OnlyTheFirstFingerIsThePrimaryPointer) {
    Press({10, 10}, 3);
    Press({200, 200}, 1);
    EXPECT_FALSE(Input::PointerDown());
    // Moves only the second finger, by 5 pixels. The primary position must not follow it, and in
    // Lua the first touch is Stationary while the second has Moved.
    MoveTo({205, 200}, 1);
    EXPECT_EQ(Input::PointerPosition(), Vector2(10, 10));
    Lua(R"(local t = Engine.Input.touches
           assert(#t == 2 and t[1].phase == Engine.TouchPhase.Stationary)
           assert(t[2].phase == Engine.TouchPhase.Moved and t[2].deltaPosition.x == 5))");
    Release({205, 200}, 1);
    EXPECT_TRUE(Input::PointerHeld() && !Input::PointerUp());
}

// No release is posted for the finger or the key, so it must be the shutdown that clears them;
// otherwise the next run would begin with both held.
TEST_F(InputTest, TheEndOfARunLetsGoOfEveryContactAndKey) {
    Press({10, 10}, 3);
    Input::PostKey(Key::Return, true);
    RunFrames();
    ASSERT_TRUE(Input::PointerHeld() && Input::KeyHeld(Key::Return));
    Frame::Shutdown();
    RunFrames();
    EXPECT_FALSE(Input::PointerHeld() || Input::KeyHeld(Key::Return));
    EXPECT_THAT(Input::Touches(), IsEmpty());
}

TEST_F(InputTest, SystemEventsArriveInScreenPixelsFromTheBottomLeft) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    Screen::Resize(200, 100);
    // SDL counts y from the top, so the mouse at 25 of 100 arrives at 75. A finger's place is a
    // fraction of the window: 0.5 of 200 is 100, and 1 is the bottom edge, 0.
    SDL_Event events[] = {
        {.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .x = 50, .y = 25}},
        {.tfinger = {.type = SDL_FINGERDOWN, .fingerId = 977, .x = 0.5f, .y = 1, .pressure = 0.4f}},
        {.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_F12}}},
        {.type = SDL_QUIT}};
    for (SDL_Event& event : events) SDL_PushEvent(&event);
    PumpSystemEvents();
    SDL_Quit();
    RunFrames();
    EXPECT_EQ(Input::PointerPosition(), Vector2(50, 75));
    // Only the finger is a touch; the mouse button moves the pointer but adds none.
    ASSERT_EQ(Input::Touches().size(), 1u);
    EXPECT_EQ(Input::Touches()[0].position, Vector2(100, 0));
    EXPECT_EQ(Input::Touches()[0].pressure, 0.4f);
    EXPECT_TRUE(Input::KeyDown(Key::F12));
    EXPECT_EQ(App::ExitCode(), 0);
    RunFrames();
    // No key-up was sent, so the key stays held, but it counts as going down in one frame only.
    EXPECT_TRUE(Input::KeyHeld(Key::F12) && !Input::KeyDown(Key::F12));
}

TEST_F(InputTest, ABadReplayLineIsRefusedWithItsFileAndLine) {
    for (const char* line :
         {"nonsense", "[]", R"({"key": "Escape"})", R"({"frame": -1, "key": "Escape"})",
          R"({"frame": 1, "key": "Any"})", R"({"frame": 1, "pointer": "down", "x": 1})",
          R"({"frame": 1, "pointer": "hover", "x": 1, "y": 1})",
          R"({"frame": 1, "pointer": "up", "x": 1e99, "y": 1})",
          R"({"frame": 1, "text": "a", "x": 1})", R"({"frame": 1, "key": "A", "state": "held"})",
          R"({"frame": 1, "key": "A", "state": true})"}) {
        const std::string path =
            temp.Write("in.jsonl", std::string(R"({"frame": 1, "text": "a"})") + "\n\n" + line);
        EXPECT_THAT([&] { InputReplay replay(path); },
                    ::testing::ThrowsMessage<Error>(HasSubstr("in.jsonl:3: ")))
            << line;
    }
}

TEST(ReplayedInput, ReachesButtonsAndEscapeHandlersUnlessInputIsClosed) {
    // The click closes input at frame 12 and the update handler opens it again at frame 30. The
    // events of frames 20 to 22 fall between and must reach nobody.
    const TestApp app(R"(
        local o = Engine.SceneObject.CreateUi("Ok", Engine.SceneObject.Find("Canvas").transform)
        o:AddComponent(Engine.Image)
        local function Report(what) print(what .. "@" .. Engine.Time.frame .. ";") end
        o:AddComponent(Engine.Button).onClick:Add(function()
            Report("click")
            LuaHelper.CloseInput()
        end)
        LuaHelper.ListenEsc(function() Report("escape") end)
        LuaHelper.ListenUpdate(function()
            if Engine.Time.frame == 30 then LuaHelper.OpenInput() end
        end))");
    std::string lines;
    for (const std::string tens : {"1", "2", "4"}) {
        // The digit is joined to the last figure of the frame, so "1" gives an escape at 10, a
        // press at 11 and a release at 12.
        lines += R"({"key": "Escape", "frame": )" + tens + "0}\n" +
                 R"({"pointer": "down", "x": 375, "y": 750, "frame": )" + tens + "1}\n" +
                 R"({"pointer": "up", "x": 375, "y": 750, "frame": )" + tens + "2}\n";
    }
    const std::string output = app.Run(50, {"--input", app.folder.Write("in.jsonl", lines)}).output;
    EXPECT_THAT(output, ::testing::ContainsRegex("escape@10;.*click@12;.*escape@40;.*click@42;"));
    // Rules out a report from any of the frames 20 to 22, of a click or an escape.
    EXPECT_THAT(output, ::testing::Not(HasSubstr("@2")));
    EXPECT_THAT(output, HasNoErrorLine());
}

// A key with a state stays down from its "down" to its "up"; one without goes down and up in its
// frame, and so is never held.
TEST(ReplayedInput, AKeyWithAStateIsHeldUntilItGoesUp) {
    const TestApp app(R"(
        local held, downs = {}, 0
        LuaHelper.ListenUpdate(function()
            if Engine.Input.KeyHeld(Engine.Key.Right) then held[#held + 1] = Engine.Time.frame end
            if Engine.Input.KeyHeld(Engine.Key.A) then held[#held + 1] = "A" end
            if Engine.Input.KeyDown(Engine.Key.A) then downs = downs + 1 end
            if Engine.Time.frame == 30 then
                print("held in " .. table.concat(held, ",") .. "; A went down " .. downs)
            end
        end))");
    // Right is held in frames 10 to 13 and no longer in 14, the frame of its "up". The second
    // "up", at 20, finds the key already up and must do no harm.
    const std::string lines = R"({"frame": 10, "key": "Right", "state": "down"}
        {"frame": 12, "key": "A"}
        {"frame": 14, "key": "Right", "state": "up"}
        {"frame": 20, "key": "Right", "state": "up"})";
    // The script prints at frame 30, so the run has to go at least that far.
    const std::string output = app.Run(31, {"--input", app.folder.Write("in.jsonl", lines)}).output;
    EXPECT_THAT(output, AllOf(HasSubstr("held in 10,11,12,13; A went down 1"), HasNoErrorLine()));
}

}  // namespace
}  // namespace tarvo

/*
 * Sets up a whole running system and feeds it random input. The constructor moves the process into
 * its own folder, points the proxies at the test's web server and arms a watchdog before it loads
 * the first scene. Stir and RenewScene then go through Announce, which winds the watchdog up
 * again. The choices come from one generator, so the order of the draws is part of what a seed
 * means: an added draw changes all that follow.
 */
#include "tests/support/rough_use.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/scene/app.h"
#include "engine/scene/scene.h"
#include "tests/support/sound.h"
#include "tests/support/test_app.h"
#include "tests/support/videos.h"

namespace tarvo {
namespace {

// Counts from the latest Announce, not from the start of the test.
constexpr unsigned kLongestStepSeconds = 40;
constexpr int kScreenSide = 128;

// The regions fill three quarters of the 16 x 16 picture that AssetsOfEveryKind supplies. The name
// "a" is at once a bone, a skin and a clip. Clip "b" has neither duration nor curves.
constexpr std::string_view kSkeleton = R"({"type": "SkeletonData", "texture": {"asset": "picture"},
  "bones": [{"name": "hip"}, {"name": "a", "parent": "hip", "position": [2, 6], "rotation": -90}],
  "slots": [{"name": "hand", "bone": "a", "attachment": "open", "color": [1, 1, 1, 1]}],
  "skins": {"default": [{"slot": "hand", "name": "open", "region": [0, 0, 8, 8]},
                        {"slot": "hand", "name": "fist", "region": [8, 0, 8, 8]}],
            "a": [{"slot": "hand", "name": "open", "region": [0, 8, 8, 8], "scale": [2, 2]}]},
  "clips": [{"name": "a", "duration": 0.1, "switches": [{"time": 0.03, "slot": "hand", "attachment": "fist"}],
             "curves": [{"target": "a", "property": "Rotation", "curve": {"keys": [[0, 0, 0, 0], [0.1, 60, 0, 0]]}}]},
            {"name": "b"}]})";

constexpr std::string_view kClip = R"({"type": "AnimationClip", "loop": true,
  "tracks": [{"property": "localPosition.y", "curve": {"keys": [[0, 0, 0, 0], [0.1, 9, 0, 0]]}}],
  "events": [{"time": 0.05, "method": "FinishCallback"}]})";

constexpr std::string_view kFont = R"({"type": "Font", "texture": {"asset": "picture"}, "size": 16,
  "ascent": 14, "lineHeight": 18,
  "glyphs": [{"id": 97, "advance": 10, "box": [1, 0, 8, 12], "uv": [0, 0, 0.5, 1]}]})";

constexpr std::string_view kBakedFont = R"({"type": "SDFFont", "texture": {"asset": "picture"},
  "pointSize": 16, "lineHeight": 18,
  "charInfos": [{"id": 97, "advance": 10, "vert": [1, 0, 8, 12], "uv": [0, 0, 0.5, 1]},
                {"id": 63, "advance": 10, "vert": [1, 0, 8, 12], "uv": [0.5, 0, 0.5, 1]}]})";

constexpr std::string_view kShader = R"(#blend SrcAlpha One
#depth Off
#default _Strength 0.5
#include "shaders/vertex"
#ifdef FRAGMENT
uniform float _Strength;
void main() { fragColor = vColor * _Strength; }
#endif
)";

constexpr std::string_view kMaterial = R"({"type": "Material", "shader": {"asset": "glow"},
  "mainTexture": {"asset": "picture"}, "keywords": ["_A"], "floats": {"_Strength": 2}})";

constexpr std::string_view kRow = R"({"name": "row",
  "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [40, 20]},
  "components": [{"type": "TImage", "sprite": {"asset": "picture"}}, {"type": "TListItem"}]})";

}  // namespace

// Built at the first call and kept, so the sounds and the film are encoded once per process. The
// files refer to each other without their extensions: "picture" is picture.png and "glow" is
// glow.shader, so renaming one means changing the texts above.
const Archive::Files& AssetsOfEveryKind() {
    static const Archive::Files files{
        {"picture.png", ToBytes(SolidPng(16, 16, kGreen))},
        {"picture.png.meta", ToBytes(R"({"border": [4, 4, 4, 4], "pixelsPerUnit": 100})")},
        {"click.wav", ToBytes(ToneFile(440, 0.02))},
        {"tune.ogg", ToBytes(ToneFile(440, 5.5, SoundFormat::Ogg))},
        {"film.ogv", EncodeVideo({Picture(16, 16, kRed), Picture(16, 16, kBlue)}, 30)},
        {"hero.json", ToBytes(kSkeleton)},
        {"bob.json", ToBytes(kClip)},
        {"letters.json", ToBytes(kFont)},
        {"baked.json", ToBytes(kBakedFont)},
        {"glow.shader", ToBytes(kShader)},
        {"paint.json", ToBytes(kMaterial)},
        {"row.json", ToBytes(kRow)},
        {"note.txt", ToBytes("a note")},
    };
    return files;
}

RoughUseTest::RoughUseTest() {
    // The folder must exist before the process can move into it. startedIn_ was set before this
    // body ran, so it still holds the old one.
    std::filesystem::create_directory(temp.Path("work"));
    std::filesystem::current_path(temp.Path("work"));
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy"}) {
        proxies_.emplace_back(name, web.Url());
    }
    // Servers that tests run on the loopback interface are reached directly, not through the
    // proxy.
    proxies_.emplace_back("no_proxy", "127.0.0.1");
    // The sanitizer answers an abort with the stack.
    std::signal(SIGALRM, [](int) { std::abort(); });

    Screen::Resize(kScreenSide, kScreenSide);
    Display::Open();
    AddResources(AssetsOfEveryKind());
    // Runs again at every load, so canvas and events point into the newest scene. Resize comes
    // last because it needs the new canvas; it also undoes a size that a test has left behind.
    Scene::SetBuilder([this](int) {
        SceneObject& eye = SceneObject::Create("Main Camera");
        eye.GetTransform().SetLocalPosition({0, 0, -10});
        eye.AddComponent<Camera>();
        canvas = SceneObject::CreateUi("Canvas").AddComponent<Canvas>();
        events = SceneObject::Create("EventSystem").AddComponent<EventSystem>();
        Resize(kScreenSide, kScreenSide);
    });
    RenewScene();
}

// The order matters: the alarm is wound up first and switched off after the base class has
// finished, so that a shutdown that hangs is caught too. Errors are taken after the VM and the
// scene are closed, which includes those that closing them raises.
void RoughUseTest::TearDown() {
    Announce("shut down");
    CloseVm();
    Scene::Clear();
    TakeErrors();
    UiTest::TearDown();
    alarm(0);
    std::filesystem::current_path(startedIn_);
}

// 1 when the variable is not set, and 0 when it holds no number, as atoi has it.
unsigned RoughUseTest::Seed() {
    const char* const seed = std::getenv("TARVO_SEED");
    return seed ? std::atoi(seed) : 1;
}

void RoughUseTest::Announce(std::string_view step) {
    // A string_view need not end in a zero, hence the explicit length. The flush gets the line out
    // before the step can crash and take the buffer with it.
    std::printf("> %.*s\n", static_cast<int>(step.size()), step.data());
    std::fflush(stdout);
    // A new alarm replaces the pending one, so every step has the full 40 seconds to itself.
    alarm(kLongestStepSeconds);
}

void RoughUseTest::Stir() {
    constexpr Key kKeys[] = {Key::Escape, Key::Backspace, Key::Return, Key::Left};
    // Braces evaluate from left to right, so one seed gives the same point with any compiler;
    // parentheses would leave the order open.
    const Vector2 at{Below(kScreenSide), Below(kScreenSide)};
    // isPressed_ makes presses and releases alternate. A call that does neither moves the pointer,
    // but only while it is down.
    if (OneIn(2)) {
        isPressed_ = !isPressed_;
        Input::PostPointer(0, isPressed_ ? PointerAction::Down : PointerAction::Up,
                           OneIn(2) ? at : Screen::Size() / 2.0f);
    } else if (isPressed_) {
        Input::PostPointer(0, PointerAction::Move, at);
    }
    // A digit and a character beyond U+FFFF, which takes four bytes in UTF-8.
    if (OneIn(8)) Input::PostText("1\U0001F600");
    if (OneIn(8)) Input::PostScroll({0, -1});
    if (OneIn(8)) {
        const Key key = Pick(kKeys);
        Input::PostKey(key, true);
        Input::PostKey(key, false);
    }
    // 0.3 is three times the 0.1 seconds that the clips above last, so a long step can pass over
    // whole rounds of them. The step is set anew at each call and does not stay long.
    Time::SetFixedStep(OneIn(4) ? 0.3 : kStep);
    Announce("frame");
    RunFrames();
    TakeErrors();
}

void RoughUseTest::RenewScene() {
    Announce("new scene");
    Scene::RequestLoad(0);
    RunFrames();
}

}  // namespace tarvo

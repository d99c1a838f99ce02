// A busy frame and the memory of many sprites, against LÖVE 11.4 drawing the same. Both players
// run windowed on one X display of the benchmark's own (Xvfb, drawn by Mesa's software
// rasteriser), without vsync and on a fixed step. The runs take turns, and the goal is the median
// of the ratios of each pair, so that a machine that is busy for a while slows both sides of a
// pair alike.

#include <fcntl.h>
#include <fmt/core.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include "bench/goal.h"
#include "engine/base/files.h"
#include "tests/support/test_app.h"
#include "tests/support/virtual_display.h"

namespace tarvo {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Odd, so that the median is one real pair: of seven sorted ratios it is the one at index 3.
constexpr int kPairs = 7;

struct Scene {
    int sprites;
    int labels;
    // When false, Tarvo's sprites are placed once and LÖVE's are drawn at their frame 0 places
    // each time. Labels change their text either way.
    bool isMoving;
    // Frames drawn before the timing starts, and frames timed; each side marks the start and the
    // end of the timed frames before it draws the frame of that number.
    int warmUp = 60;
    // With the default warm-up the script gets 60 for $WARM and 300 for $END. Play divides by this
    // same number, so the marks and the divisor must change together.
    int timed = 240;
    // Whether its CPU, beside its time, is held to LÖVE's.
    bool holdsCpu = false;
};

// Puts the scene's numbers into a script template, in every place where a name occurs. The search
// resumes where the value was put in, which ends because no value contains a name. No name may be
// the beginning of another, or the shorter one would be replaced inside the longer.
std::string Fill(std::string text, const Scene& scene) {
    const std::pair<std::string_view, std::string> values[] = {
        {"$SPRITES", std::to_string(scene.sprites)},
        {"$LABELS", std::to_string(scene.labels)},
        {"$MOVING", scene.isMoving ? "true" : "false"},
        {"$WARM", std::to_string(scene.warmUp)},
        {"$END", std::to_string(scene.warmUp + scene.timed)},
        {"$WIDTH", std::to_string(kWidth)},
        {"$HEIGHT", std::to_string(kHeight)}};
    for (const auto& [name, value] : values) {
        for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at)) {
            text.replace(at, name.size(), value);
        }
    }
    return text;
}

// Both scenes place sprite i and label i alike, from the top left corner in pixels, and say when
// the timed frames start and end.
constexpr std::string_view kPlaces = R"(
local function SpritePlace(i, frame)
    return (i * 37 + frame * 3) % ($WIDTH - 32), (i * 53 + frame * 2) % ($HEIGHT - 32)
end
local function LabelPlace(i) return (i - 1) % 5 * 160, math.floor((i - 1) / 5) % 20 * 30 end
local function LabelText(i, frame) return "Label " .. i .. ": " .. (frame * 7 + i) end
)";

// Runs after kPlaces, whose functions it calls. Place turns a top left corner in pixels into an
// offset between centres, with y pointing up: sprite 1 at frame 0 has its corner at (37, 53) and
// gets (37 + 16 - 400, 300 - 53 - 16), which is (-347, 231). Sprites and labels are created before
// the coroutine starts, so the timed frames hold only moves, new texts and drawing.
constexpr std::string_view kTarvoScene = R"(
local canvasObject = Engine.SceneObject.Find("Canvas")
canvasObject:GetComponent(Engine.Canvas).referenceSize = Vector2($WIDTH, $HEIGHT)
local canvas = canvasObject.transform
local function Place(transform, x, y, width, height)
    transform.anchoredPosition = Vector2(x + width / 2 - $WIDTH / 2, $HEIGHT / 2 - y - height / 2)
end
local sprites, labels = {}, {}
for i = 1, $SPRITES do
    local sprite = Engine.SceneObject.CreateUi("Sprite", canvas)
    sprite:AddComponent(TImage).spriteName = "ball"
    sprite.transform.sizeDelta = Vector2(32, 32)
    local x, y = SpritePlace(i, 0)
    Place(sprite.transform, x, y, 32, 32)
    sprites[i] = sprite.transform
end
for i = 1, $LABELS do
    local label = Engine.SceneObject.CreateUi("Label", canvas)
    local text = label:AddComponent(TText)
    text.fontSize = 14
    label.transform.sizeDelta = Vector2(150, 20)
    local x, y = LabelPlace(i)
    Place(label.transform, x, y, 150, 20)
    labels[i] = text
end
uCoroutine.create(function()
    for frame = 1, $END do
        if frame == $WARM then print("timing starts") end
        if frame == $END then
            print("timing ends")
            Engine.App.Quit(0)
        end
        if $MOVING then
            for i, sprite in ipairs(sprites) do
                local x, y = SpritePlace(i, frame)
                Place(sprite, x, y, 32, 32)
            end
        end
        for i, text in ipairs(labels) do text.text = LabelText(i, frame) end
        Engine.Yield()
    end
end)
)";

// Vsync is off because waiting for the display would hide how long a frame takes. The modules that
// the scene does not use are left out, so they add nothing to LÖVE's time or memory.
constexpr std::string_view kLoveConf = R"(
function love.conf(t)
    t.window.width, t.window.height, t.window.vsync = $WIDTH, $HEIGHT, 0
    for _, name in ipairs({"audio", "sound", "joystick", "physics", "touch", "video"}) do
        t.modules[name] = false
    end
end
)";

// Its own loop, for a fixed step and no pause between frames.
constexpr std::string_view kLoveScene = R"(
function love.run()
    local image = love.graphics.newImage("ball.png")
    love.graphics.setFont(love.graphics.newFont(14))
    local frame = 0
    return function()
        frame = frame + 1
        if frame == $WARM then io.write("timing starts\n") io.flush() end
        if frame == $END then
            io.write("timing ends\n") io.flush()
            return 0
        end
        love.event.pump()
        for name in love.event.poll() do if name == "quit" then return 0 end end
        love.graphics.clear(0, 0, 0, 1)
        local still = $MOVING and frame or 0
        for i = 1, $SPRITES do love.graphics.draw(image, SpritePlace(i, still)) end
        for i = 1, $LABELS do
            local x, y = LabelPlace(i)
            love.graphics.print(LabelText(i, frame), x, y)
        end
        love.graphics.present()
    end
end
)";

struct Played {
    double secondsPerFrame = 0;
    // User and system time of all the player's threads, in the timed frames.
    double cpuSecondsPerFrame = 0;
    // The peak of the whole run, with start-up and warm-up, not only of the timed frames.
    double peakMiB = 0;
};

// Runs a player with the display, times the frames between its two marks and gives its peak
// memory. An Error says what went wrong, with what the player wrote.
Played Play(const std::string& program, std::vector<std::string> arguments,
            const std::string& display, int frames) {
    int out[2];
    // Both ends close by themselves when the player is executed. Only the copies made as its
    // standard output and error stay open, since duplicating a descriptor drops that flag.
    if (pipe2(out, O_CLOEXEC) != 0) throw Error("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    // The player gets only these variables, not the whole environment of the benchmark. DISPLAY
    // sends its window to the given display, and the dummy driver spares it a sound device.
    std::vector<std::string> environment{"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy",
                                         "HOME=" + std::string(getenv("HOME") ?: "/tmp")};
    if (const char* path = getenv("PATH")) environment.push_back(std::string("PATH=") + path);
    // These hold bare pointers into program, arguments and environment, so none of those strings
    // may change or move until the player has been spawned. Both lists must end with a null
    // pointer.
    std::vector<char*> argv{const_cast<char*>(program.c_str())}, envp;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    for (std::string& entry : environment) envp.push_back(entry.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t child = 0;
    // The result is itself the error number, with 0 for success. The program is looked up on PATH,
    // so a bare name such as love works as well as a full path.
    const int failure =
        posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // As long as this process held a writing end, read would never report the end of the output,
    // and the loop below would run until its deadline.
    close(out[1]);
    if (failure != 0) {
        close(out[0]);
        throw Error("cannot start " + program);
    }

    // All output is kept, because a mark may arrive split over two reads and because the error
    // message quotes it.
    std::string output;
    std::optional<Clock::time_point> start, end;
    std::optional<double> cpuAtStart, cpuAtEnd;
    // One limit for the whole run, not for each read, so a player that keeps printing cannot
    // extend it.
    const Clock::time_point deadline = Clock::now() + std::chrono::minutes(2);
    for (char buffer[4096];;) {
        pollfd ready{.fd = out[0], .events = POLLIN};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The remaining time is checked first because poll takes a negative timeout as waiting
        // forever. No output before the deadline ends the loop just as a failure does.
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        // Taken right after the read, so that searching the output does not count towards the time
        // of a mark.
        const Clock::time_point now = Clock::now();
        output.append(buffer, static_cast<std::size_t>(got));
        // The mark counts when it arrives through the pipe, which is why the LÖVE script flushes
        // after writing it. CPU time is sampled at the same moment, so that loading and warm-up
        // can be subtracted later.
        if (!start && output.find("timing starts") != std::string::npos) {
            start = now;
            cpuAtStart = CpuSecondsOf(child);
        }
        if (!end && output.find("timing ends") != std::string::npos) {
            end = now;
            cpuAtEnd = CpuSecondsOf(child);
        }
    }
    close(out[0]);
    // Without the end mark the player may still be running, and wait4 would wait for it without
    // limit. One that gave the mark is left to exit by itself, because its exit status is checked
    // below.
    if (!end) kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    // Reaps the player and also gives its resource usage, which supplies the peak memory and the
    // CPU time at exit.
    wait4(child, &status, 0, &usage);
    // A run counts only if both marks came, the player exited with 0 and it logged no error. A
    // logged error rejects the run even when the exit status is 0, since the scene may then have
    // drawn less than it should.
    if (!start || !end || !cpuAtStart || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        output.find("[error]") != std::string::npos) {
        throw Error(fmt::format("{} did not play its scene:\n{}", program, output));
    }
    // A player that is already gone when it says so is charged with all it took.
    const double cpuAtExit =
        static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // If the marks of 240 frames arrive 2.4 seconds apart, a frame took 0.01 seconds. Linux gives
    // ru_maxrss in KiB, so dividing by 1024 makes it MiB.
    return {.secondsPerFrame = std::chrono::duration<double>(*end - *start).count() / frames,
            .cpuSecondsPerFrame = (cpuAtEnd.value_or(cpuAtExit) - *cpuAtStart) / frames,
            .peakMiB = static_cast<double>(usage.ru_maxrss) / 1024};
}

// Null when both are there.
const char* MissingYardstick() {
    if (OnPath("love").empty()) return "LÖVE 11.4 is not installed: apt-get install love";
    if (OnPath("Xvfb").empty()) return "Xvfb is not installed: apt-get install xvfb";
    return nullptr;
}

// Sorts its own copy, so the caller's order, which pairs the runs, is kept. There must be at least
// one value; for an even count it gives the upper of the two middle ones.
double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// The runs at the same index were played in the same turn. Ratios relies on this and on both lists
// being equally long.
struct Pairs {
    std::vector<Played> tarvo, love;
};

// Both scenes are written once and then played seven times by each side. The folders and the
// display are locals here, so they outlast all the runs that use them.
Pairs PlayInTurns(const Scene& scene) {
    const std::string ball = SolidPng(32, 32, {255, 200, 40, 255});
    const TestApp tarvo(Fill(std::string(kPlaces), scene) + Fill(std::string(kTarvoScene), scene));
    tarvo.Write("bundles/icons/ball.png", ball);
    tarvo.Pack();
    const TempFolder love;
    love.Write("conf.lua", Fill(std::string(kLoveConf), scene));
    love.Write("main.lua",
               Fill(std::string(kPlaces), scene) + Fill(std::string(kLoveScene), scene));
    love.Write("ball.png", ball);

    // The display is exactly as large as the window, 800x600 with a depth of 24 bits, and is
    // shared by all the runs.
    const VirtualDisplay display(OnPath("Xvfb"), fmt::format("{}x{}x24", kWidth, kHeight));
    // The fixed step is a sixtieth of a second of game time. It sets how far the scene's clock
    // advances in a frame, not how long the frame takes to draw.
    const auto playTarvo = [&] {
        return Play(ProgramPath("tarvo"),
                    {tarvo.folder.Path("app"), "--data", tarvo.folder.Path("data"), "--size",
                     fmt::format("{}x{}", kWidth, kHeight), "--fixed-step", "0.0166667"},
                    display.Name(), scene.timed);
    };
    const auto playLove = [&] { return Play("love", {love.Path()}, display.Name(), scene.timed); };
    Pairs pairs;
    for (int pair = 0; pair < kPairs; ++pair) {
        // Each goes first as often as the other.
        if (pair % 2) pairs.love.push_back(playLove());
        pairs.tarvo.push_back(playTarvo());
        if (pair % 2 == 0) pairs.love.push_back(playLove());
    }
    return pairs;
}

// Divides Tarvo's figure by LÖVE's within each pair, so less than 1 means that Tarvo used less:
// 0.008 against 0.010 seconds gives 0.8. The figure is chosen by a pointer to a member of Played.
template <auto kFigure>
std::vector<double> Ratios(const Pairs& pairs) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < pairs.tarvo.size(); ++i) {
        ratios.push_back(pairs.tarvo[i].*kFigure / pairs.love[i].*kFigure);
    }
    return ratios;
}

template <auto kFigure>
std::vector<double> Figures(const std::vector<Played>& runs) {
    std::vector<double> figures;
    for (const Played& run : runs) figures.push_back(run.*kFigure);
    return figures;
}

// The scene is a template argument so that each instance is a plain function taking just the
// benchmark state, as a goal's .measured needs.
template <Scene kScene, bool kIsAboutMemory>
void SideBySide(benchmark::State& state) {
    if (const char* missing = MissingYardstick()) return state.SkipWithError(missing);
    for (auto _ : state) {
        const Pairs pairs = PlayInTurns(kScene);
        // The reported time is Tarvo's median frame, not the length of the iteration, which also
        // covers starting and warming up every player. It therefore needs .manualTime in the goals
        // below.
        const double seconds = Median(Figures<&Played::secondsPerFrame>(pairs.tarvo));
        state.SetIterationTime(seconds);
        // Shown for comparison only. The ratio further down is the median of the pairs' ratios,
        // which can differ from the quotient of these two medians.
        state.counters["baseline seconds"] = Median(Figures<&Played::secondsPerFrame>(pairs.love));
        const auto time = Ratios<&Played::secondsPerFrame>(pairs);
        const auto cpu = Ratios<&Played::cpuSecondsPerFrame>(pairs);
        const auto memory = Ratios<&Played::peakMiB>(pairs);
        // Decides which figure is given a limit. For the memory scene it is the memory ratio, at
        // 1.12, and time is only shown; for the others it is the time ratio, at 1, and memory is
        // only shown.
        if (kIsAboutMemory) {
            LimitCounter(state, "memory ratio", Median(memory), 1.12);
            ShowCounter(state, "MiB", Median(Figures<&Played::peakMiB>(pairs.tarvo)));
            ShowCounter(state, "LÖVE's MiB", Median(Figures<&Played::peakMiB>(pairs.love)));
            ShowCounter(state, "time ratio", Median(time));
        } else {
            LimitCounter(state, "ratio", Median(time), 1);
            ShowCounter(state, "fewest", std::ranges::min(time));
            ShowCounter(state, "most", std::ranges::max(time));
            if (kScene.holdsCpu) {
                LimitCounter(state, "CPU ratio", Median(cpu), 1);
            } else {
                ShowCounter(state, "CPU ratio", Median(cpu));
            }
            ShowCounter(state, "CPU fewest", std::ranges::min(cpu));
            ShowCounter(state, "CPU most", std::ranges::max(cpu));
            ShowCounter(state, "memory ratio", Median(memory));
        }
    }
}

constexpr Scene kBusy{.sprites = 2000, .labels = 100, .isMoving = true, .holdsCpu = true};
// A hundred labels fill the grid of LabelPlace exactly once, in 5 columns and 20 rows. Label 101
// would land on label 1 again.
constexpr Scene kLabels{.sprites = 0, .labels = 100, .isMoving = false, .holdsCpu = true};
constexpr Scene kStill{.sprites = 2000, .labels = 0, .isMoving = false};
// Ten times the sprites of the other scenes, so it draws fewer frames: the timed ones run from 20
// to 60.
constexpr Scene kMany{.sprites = 20000, .labels = 0, .isMoving = false, .warmUp = 20, .timed = 40};

// One iteration already plays fourteen runs, seven for each side, so each goal asks to be run
// once.
const Goals kGoals{{.name = "A busy frame, windowed: 2,000 moving sprites and 100 changing labels",
                    .measured = &SideBySide<kBusy, false>,
                    .against = "LÖVE 11.4",
                    .manualTime = true,
                    .once = true},
                   {.name = "A frame of 100 changing labels, windowed",
                    .measured = &SideBySide<kLabels, false>,
                    .against = "LÖVE 11.4",
                    .manualTime = true,
                    .once = true},
                   {.name = "A frame of 2,000 still sprites, windowed",
                    .measured = &SideBySide<kStill, false>,
                    .against = "LÖVE 11.4",
                    .manualTime = true,
                    .once = true},
                   {.name = "The peak memory of 20,000 still sprites, windowed",
                    .measured = &SideBySide<kMany, true>,
                    .against = "LÖVE 11.4",
                    .manualTime = true,
                    .once = true}};

}  // namespace
}  // namespace tarvo

/*
 * Runs the recipes of docs/recipes.md as they are printed there, so that page and engine cannot
 * drift apart unseen. RecipeFiles cuts a heading's section into file names and contents,
 * WriteRecipe puts them into a TestApp, and the tests check the player's output or a screenshot.
 * Where a recipe talks to a host, the printed address is first replaced by that of a server the
 * test starts, and QuittingAfterPrints goes in front of the launcher. The wire page's cipher bytes
 * are checked too, against the player's code and the recipe's Python server.
 */
#include <fmt/core.h>

#include <regex>

#include "engine/base/child_process.h"
#include "engine/base/files.h"
#include "engine/content/picture.h"
#include "framework/net/pike.h"
#include "tests/support/labels.h"
#include "tests/support/pixels.h"
#include "tests/support/sound.h"
#include "tests/support/tcp_peer.h"
#include "tests/support/test_app.h"
#include "tests/support/virtual_display.h"
#include "tests/support/web_server.h"

namespace tarvo {
namespace {

using Files = std::map<std::string, std::string>;

// The files of the recipe under a heading of docs/recipes.md: each name in backticks on a line of
// its own, and the code block that follows it.
Files RecipeFiles(const std::string& heading) {
    const std::string page = ReadTextFile(SourcePath("docs/recipes.md"));
    const std::size_t start = page.find("\n## " + heading + "\n");
    if (start == std::string::npos)
        throw Error("docs/recipes.md has no recipe \"" + heading + "\"");
    // For the page's last section the inner find gives npos, and substr cuts the huge count down
    // to what is left of the page.
    const std::string section = page.substr(start, page.find("\n## ", start + 1) - start);
    Files files;
    for (std::size_t line = section.find("\n`"); line != std::string::npos;
         line = section.find("\n`", line + 1)) {
        const std::size_t close = section.find('`', line + 2);
        // On a line that opens a code block the second backtick stands where a name would begin,
        // so it is passed over. With no closing backtick, close + 1 wraps to 0, and the section's
        // own heading fails the comparison.
        if (close == line + 2 || section.compare(close + 1, 5, "\n\n```") != 0) continue;
        // With line at 0 and the name a.lua, close is 7 and the fence starts at 10; after a lua
        // tag the search stops at 16, so the content begins at 17.
        const std::size_t body = section.find('\n', close + 4) + 1;
        files[section.substr(line + 2, close - line - 2)] =
            section.substr(body, section.find("```", body) - body);
    }
    return files;
}

void WriteRecipe(const TestApp& app, const Files& files) {
    for (const auto& [file, content] : files) app.Write(file, content);
}

// Ends the run once the recipe has printed what it says it will, so as to wait on no clock.
std::string QuittingAfterPrints(int prints, const std::string& launcher) {
    // The wrapper comes first so that the launcher's calls, callbacks included, find the replaced
    // global print. The real print runs before Quit, so the last line is out, and the equality
    // test asks to quit only once.
    return "local realPrint, printed = print, 0\n"
           "print = function(...) realPrint(...) printed = printed + 1\n"
           "    if printed == " +
           std::to_string(prints) + " then Engine.App.Quit(0) end end\n" + launcher;
}

TEST(RecipesTest, TheButtonChangesTheLabel) {
    const TestApp app;
    WriteRecipe(app, RecipeFiles("A button that changes a label"));
    // The button is 70 units below the middle of a screen of the reference size.
    const std::string taps = app.folder.Write("taps.jsonl", R"(
        {"frame": 20, "pointer": "down", "x": 375, "y": 680}
        {"frame": 22, "pointer": "up", "x": 375, "y": 680}
        {"frame": 30, "pointer": "down", "x": 375, "y": 680}
        {"frame": 32, "pointer": "up", "x": 375, "y": 680})");
    // Pointer y grows upwards: 70 units below a middle of 750 is 680. The second release, in frame
    // 32, falls inside the 40 that run.
    const std::string output = app.Run(40, {"--input", taps}).output;
    EXPECT_THAT(output, AllOf(HasNoErrorLine(), HasSubstr("[info] Clicked 1 times"),
                              HasSubstr("[info] Clicked 2 times")));
}

TEST(RecipesTest, TheListShowsAThousandRowsWithAFewViews) {
    const TestApp app;
    WriteRecipe(app, RecipeFiles("A list of 1,000 rows"));
    const std::string output = app.Run(60).output;
    EXPECT_THAT(output, AllOf(HasNoErrorLine(), HasSubstr("the last row reads Row 1000")));
    std::smatch views;
    ASSERT_TRUE(std::regex_search(output, views, std::regex(R"((\d+) views show the first)")));
    EXPECT_LE(std::stoi(views[1]), 20) << "a 1000-unit list shows 16 rows of 64 units";
}

const TestLabel kRecipeInThisProcessTestStartsThreads("RecipeInThisProcessTest", kStartsThreads);
const TestLabel kRecipesThreadedTestStartsThreads("RecipesThreadedTest", kStartsThreads);

// A sound cannot be heard from the player's process: this plays the recipe in the test's own.
class RecipeInThisProcessTest : public EngineTest {};

TEST_F(RecipeInThisProcessTest, ThePopupGrowsAsItOpensAndTheClickSounds) {
    constexpr double kClick = 384;
    const Files files = RecipeFiles("A window that opens with a tween and plays a sound");
    const TestApp app;
    WriteRecipe(app, files);
    // The page's listings hold no sound, so one is made: half a second long, and so still to be
    // heard at 0.125 s.
    app.Write("bundles/click.wav", ToneFile(kClick, 0.5));
    const ProgramResult run = app.Run(60);
    EXPECT_THAT(run.output, AllOf(HasNoErrorLine(), HasSubstr("[info] the popup is open")));

    app.Install();
    const Ear ear;
    Lua(files.at("scripts/launcher.lua"));
    RunSeconds(0.125);
    EXPECT_GT(ear.Loudness(kClick), 0.5);
    // At 0.125 s the scale must be on its way; at 0.375 s it must read exactly 1.0, so the tween
    // has to finish on its target and not merely near it.
    const double growing =
        std::stod(Eval("Engine.SceneObject.Find('Popup').transform.localScale.x"));
    EXPECT_GT(growing, 0.2);
    EXPECT_LT(growing, 1);
    RunSeconds(0.25);
    EXPECT_EQ(Eval("Engine.SceneObject.Find('Popup').transform.localScale.x"), "1.0");
    EXPECT_THAT(TakeMessages(), Contains("the popup is open"));
}

// The server answers on a thread of its own.
TEST(RecipesThreadedTest, TheRequestReachesTheServerAndItsAnswerTheScript) {
    WebServer server;
    server.Serve("/greeting", {.body = "hello"});
    std::string launcher = RecipeFiles("An HTTP request").at("scripts/launcher.lua");
    const std::string placeholder = "http://127.0.0.1:8080";
    ASSERT_NE(launcher.find(placeholder), std::string::npos);
    launcher.replace(launcher.find(placeholder), placeholder.size(), server.Url());
    const TestApp app(QuittingAfterPrints(1, launcher));
    const ProgramResult run = app.Run(1'000'000);
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.output, AllOf(HasNoErrorLine(), HasSubstr("[info] the server says: hello")));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].path, "/greeting");
    EXPECT_EQ(server.Requests()[0].fields.at("name"), "Ann Lee");
}

// What the recipe says of a server that is not there: a logged line for each attempt, then the
// error function, once.
TEST(RecipesThreadedTest, WithNoServerEachAttemptIsLoggedAndThenTheErrorFunctionRuns) {
    // The server is destroyed as the lambda returns, which leaves a well-formed address with a
    // port where it no longer listens.
    const std::string gone = [] {
        const WebServer server;
        return server.Url();
    }();
    std::string launcher = RecipeFiles("An HTTP request").at("scripts/launcher.lua");
    const std::string placeholder = "http://127.0.0.1:8080";
    launcher.replace(launcher.find(placeholder), placeholder.size(), gone);
    const TestApp app(QuittingAfterPrints(1, launcher));
    const ProgramResult run = app.Run(1'000'000);
    EXPECT_EQ(run.status, 0);
    const std::string line = "Couldn't connect to server | " + gone + "/greeting?name=Ann%20Lee\n";
    std::size_t lines = 0;
    for (std::size_t at = run.output.find(line); at != std::string::npos;
         at = run.output.find(line, at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 3u) << run.output;
    EXPECT_THAT(run.output, HasSubstr("[info] no host answered"));
}

constexpr const char* kServerRecipe = "A game server in Python that sends back what it is sent";

// The page's server as it stands, at a port that the system picks, which it prints.
class RecipeServer {
public:
    // Starts server.py with port 0 and returns only once its real port is known. keepErrors brings
    // a Python traceback into the output, and so into the exception thrown below.
    RecipeServer()
        : process_(OnPath("python3"),
                   {folder_.Write("server.py", RecipeFiles(kServerRecipe).at("server.py")), "0"},
                   {.keepErrors = true}) {
        const auto deadline = ChildProcess::Clock::now() + std::chrono::seconds(20);
        std::smatch listening;
        // The pattern asks for the newline after the port, because output may arrive in pieces and
        // 54 could be the beginning of 54321. The wait is also given up when the child ends or 20
        // seconds have passed.
        while (!std::regex_search(process_.Output(), listening,
                                  std::regex(R"(listening on 127\.0\.0\.1:(\d+)\n)"))) {
            const auto soon = ChildProcess::Clock::now() + std::chrono::milliseconds(100);
            if (process_.WaitUntil(std::min(soon, deadline)) || soon > deadline) {
                throw Error("the server did not start: " + process_.Output());
            }
        }
        port_ = std::stoi(listening[1]);
    }

    // The recipe's launcher, or another, aimed at this server.
    std::string Aimed(std::string launcher) const {
        const std::string placeholder = "\"127.0.0.1\", 9000";
        const std::size_t at = launcher.find(placeholder);
        if (at == std::string::npos) throw Error("the launcher names no server");
        return launcher.replace(at, placeholder.size(), fmt::format("\"127.0.0.1\", {}", port_));
    }

    std::string Output() {
        // HasEnded is called for its side effect: it takes in what the child has printed since,
        // which Output then returns.
        process_.HasEnded();
        return process_.Output();
    }

private:
    // The folder is declared before the process, whose initializer writes server.py into it; it is
    // therefore also destroyed after the process, so the script's folder outlasts the server.
    TempFolder folder_;
    ChildProcess process_;
    int port_ = 0;
};

TEST(RecipesThreadedTest, ThePythonServerSendsBackTheTextThatThePlayerSends) {
    RecipeServer server;
    const std::string launcher =
        server.Aimed(RecipeFiles(kServerRecipe).at("scripts/launcher.lua"));
    const ProgramResult run = TestApp(QuittingAfterPrints(1, launcher)).Run(1'000'000);
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.output, AllOf(HasNoErrorLine(),
                                  HasSubstr("[info] the server sent back type 7: Grüße, 世界 ✓")));
    // The text is 19 bytes of UTF-8: 9 up to and including the first space, 6 for 世界, 1 for a
    // space and 3 for the tick. Packing the string adds the other two.
    EXPECT_THAT(server.Output(), HasSubstr("frame of type 7, 21 bytes of payload"));
}

// Frames of nearly the most that a client sends, so that both streams refill their blocks in the
// middle of frames, several times over.
TEST(RecipesThreadedTest, ThePythonServerKeepsBothStreamsAcrossTheirBlocks) {
    RecipeServer server;
    // One repeat is 2 + 1 + 6 = 9 bytes, so the first string has 407 * 9 = 3663. The digit makes
    // the strings differ, which shows up mixed frames. Failures print as well, so the first print
    // ends the run either way and its text decides; a lost frame prints nothing, and the 3000
    // frames bound that run.
    const TestApp app(QuittingAfterPrints(1, server.Aimed(R"(
        local net, sent, back = ZubNet.instance, {}, 0
        net.onNetEvent = function(event)
            if event ~= NetEventType.CONNECT then return print("the link is down") end
            for i = 1, 7 do
                sent[i] = string.rep("é" .. i .. "背包", 400 + 7 * i) -- 3663 to 3969 bytes
                local packet = Packet(100 + i)
                packet:WriteString(sent[i])
                net:Send(packet)
            end
        end
        net.onReceivePacketEvent = function(packet)
            local i = packet.Type - 100
            if packet:ReadString() ~= sent[i] then return print("frame " .. i .. " changed") end
            back = back + 1
            if back == #sent then print(back .. " frames came back whole") end
        end
        net:Connect("127.0.0.1", 9000, false))")));
    const ProgramResult run = app.Run(3000);
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.output, AllOf(HasNoErrorLine(), HasSubstr("[info] 7 frames came back whole")));
}

Bytes HexBytes(std::string spaced) {
    std::erase(spaced, ' ');
    return FromHex(spaced);
}

std::string HexText(const Bytes& bytes) {
    std::string text;
    // Two digits for each byte, so 7 becomes 07, as Python's hex() writes it; the comparison with
    // the server's output needs the same form.
    for (const std::uint8_t byte : bytes) text += fmt::format("{:02x}", byte);
    return text;
}

// The page of the wire gives a seed's keystream and a frame as it is sent; the player's cipher and
// the recipe's server both reproduce them.
TEST(RecipesTest, TheKeystreamOfTheWirePageIsThatOfThePlayerAndOfThePythonServer) {
    const std::string page = ReadTextFile(SourcePath("docs/formats/files-and-wire.md"));
    std::smatch vector;
    ASSERT_TRUE(std::regex_search(
        page, vector,
        std::regex(R"(the seed (\d+) gives the keystream that begins\s+`([0-9a-f ]+)`, and its )"
                   R"(bytes 4088 to 4103, across the first\s+refill, are `([0-9a-f ]+)`)")));
    const std::uint32_t seed = std::stoul(vector[1]);
    const Bytes first = HexBytes(vector[2]), acrossBlocks = HexBytes(vector[3]);
    std::smatch frame;
    ASSERT_TRUE(std::regex_search(
        page, frame, std::regex(R"(\(`([0-9a-f ]+)`\) receives it as\s+`([0-9a-f ]+)`)")));

    // The xor with both constants exchanges one for the other; where they are equal they cancel,
    // and the seed goes in unchanged.
    Pike::Ctx ctx;
    // The page is for the default constant, whatever this build's is.
    Pike::ctx_init(seed ^ 0x5A17C3E9 ^ Pike::GENIUS_NUMBER, ctx);
    // Encoding zeros leaves the bare keystream. 4104 is 4088 + 16, so the slice from 4088 on is
    // exactly bytes 4088 to 4103.
    Bytes stream(4104);
    Pike::ctx_encode(ctx, stream);
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 16), first);
    EXPECT_EQ(Bytes(stream.begin() + 4088, stream.end()), acrossBlocks);
    // The context has moved on by 4104 bytes, while the page's frame is encoded from the start of
    // the stream, so it is set up afresh.
    Pike::ctx_init(seed ^ 0x5A17C3E9 ^ Pike::GENIUS_NUMBER, ctx);
    Bytes sent = HexBytes(frame[1]);
    Pike::ctx_encode(ctx, sent);
    EXPECT_EQ(sent, HexBytes(frame[2]));

    const TempFolder folder;
    folder.Write("server.py", RecipeFiles(kServerRecipe).at("server.py"));
    // Python gets the plain seed, without the constants, and the folder goes on sys.path so that
    // server.py can be imported as a module.
    const ChildResult python =
        RunChild(OnPath("python3"),
                 {"-c", fmt::format("import sys; sys.path.insert(0, '{}'); import server\n"
                                    "key = server.Cipher({}).apply(bytes(4104))\n"
                                    "print(key[:16].hex(), key[4088:].hex())",
                                    folder.Path(), seed)},
                 std::chrono::seconds(60), {.keepErrors = true});
    EXPECT_EQ(python.output, fmt::format("{} {}\n", HexText(first), HexText(acrossBlocks)));
}

TEST(RecipesTest, TheUiMadeInCodeShowsAPanelWithItsTitle) {
    const TestApp app;
    WriteRecipe(app, RecipeFiles("UI built in code"));
    const std::string file = app.folder.Path("shot.png");
    const ProgramResult run = app.Run(10, {"--screenshot", file});
    ASSERT_THAT(run.output, HasNoErrorLine());
    const Picture shot = DecodePicture(ReadFile(file));
    const Color32 panel{26, 153, 77, 255};
    EXPECT_THAT(shot.At(375, 650), Shows(panel));
    EXPECT_THAT(shot.At(170, 750), ::testing::Not(Shows(panel)));
    int lettering = 0;
    // The row must stay within the panel's width: a pixel beside the panel also differs from its
    // colour and would count as lettering.
    for (int x = 195; x < 555; ++x) lettering += shot.At(x, 840) != panel;
    EXPECT_GT(lettering, 20) << "the title is drawn across the panel's upper part";
}

TEST(RecipesTest, TheLoopMovesTheBoxEveryFrameUntilItArrives) {
    const TestApp app;
    WriteRecipe(app, RecipeFiles("A per-frame loop"));
    const std::string file = app.folder.Path("shot.png");
    // The move takes about 192 frames, so 250 leave the box at rest when the run ends.
    const ProgramResult run = app.Run(250, {"--screenshot", file});
    EXPECT_THAT(run.output, HasNoErrorLine());
    std::smatch arrival;
    ASSERT_TRUE(std::regex_search(run.output, arrival, std::regex(R"(arrived in frame (\d+))")));
    // 600 units at 200 a second, in steps of 1/64 s.
    EXPECT_NEAR(std::stoi(arrival[1]), 192, 2);
    const Picture shot = DecodePicture(ReadFile(file));
    EXPECT_THAT(shot.At(675, 750), Shows({255, 77, 77, 255}));
    EXPECT_THAT(shot.At(375, 750), ::testing::Not(Shows({255, 77, 77, 255})));
}

}  // namespace
}  // namespace tarvo

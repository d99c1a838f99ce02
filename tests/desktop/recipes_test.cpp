#include <fmt/core.h>

#include <regex>

#include "engine/base/files.h"
#include "engine/content/picture.h"
#include "tests/support/labels.h"
#include "tests/support/pixels.h"
#include "tests/support/sound.h"
#include "tests/support/test_app.h"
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
    const std::string section = page.substr(start, page.find("\n## ", start + 1) - start);
    Files files;
    for (std::size_t line = section.find("\n`"); line != std::string::npos;
         line = section.find("\n`", line + 1)) {
        const std::size_t close = section.find('`', line + 2);
        if (close == line + 2 || section.compare(close + 1, 5, "\n\n```") != 0) continue;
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
    app.Write("bundles/click.wav", ToneFile(kClick, 0.5));
    const ProgramResult run = app.Run(60);
    EXPECT_THAT(run.output, AllOf(HasNoErrorLine(), HasSubstr("[info] the popup is open")));

    app.Install();
    const Ear ear;
    Lua(files.at("scripts/launcher.lua"));
    RunSeconds(0.125);
    EXPECT_GT(ear.Loudness(kClick), 0.5);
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
    for (int x = 195; x < 555; ++x) lettering += shot.At(x, 840) != panel;
    EXPECT_GT(lettering, 20) << "the title is drawn across the panel's upper part";
}

TEST(RecipesTest, TheLoopMovesTheBoxEveryFrameUntilItArrives) {
    const TestApp app;
    WriteRecipe(app, RecipeFiles("A per-frame loop"));
    const std::string file = app.folder.Path("shot.png");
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

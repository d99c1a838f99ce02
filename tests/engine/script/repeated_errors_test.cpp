#include <regex>

#include "tests/support/fixture.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex expression(pattern);
    for (auto at = std::sregex_iterator(text.begin(), text.end(), expression);
         at != std::sregex_iterator(); ++at) {
        found.push_back(at->str(1));
    }
    return found;
}

// Two handlers that fail in every frame, from two places, and one that fails once in a while. On
// the fixed clock of 1/64 s a frame, the 10 s of a count are 640 frames.
TEST(RepeatedErrorsTest, AnErrorOfEveryFrameIsWrittenOnceAndThenCounted) {
    const TestApp app(R"(
        local label = Engine.SceneObject.CreateUi("Label", nil):AddComponent(TText)
        LuaHelper.ListenUpdate(function() label:SetTxt("x") end)
        LuaHelper.ListenUpdate(function() local z = nil; return z.q end)
        LuaHelper.ListenUpdate(function()
            if Engine.Time.frame % 700 == 100 then error("now and then") end
        end))");
    const std::string output = app.Run(1300, {"--size", "75x150"}).output;
    for (const char* place : {"launcher:3: attempt to call a nil value \\(method 'SetTxt'\\)",
                              "launcher:4: attempt to index a nil value \\(local 'z'\\)"}) {
        SCOPED_TRACE(place);
        EXPECT_EQ(
            Matches(output, std::string("\\[error\\] (") + place + ".*)\nstack traceback:").size(),
            1u);
        EXPECT_THAT(
            Matches(output, std::string("\\[error\\] ") + place + ".* … (.*)\n"),
            ElementsAre("640 more times in the last 10 s", "640 more times in the last 10 s"));
    }
    // 11 s apart: each time in full.
    EXPECT_EQ(Matches(output, "\\[error\\] (launcher:6: now and then)\nstack traceback:").size(),
              2u);
    EXPECT_THAT(output, ::testing::Not(HasSubstr("now and then …")));
}

// The log's listeners, and so the crash reports, still get every one.
using RepeatedErrorsListenedTest = EngineTest;

TEST_F(RepeatedErrorsListenedTest, EveryRepeatReachesTheListeners) {
    Lua("LuaHelper.ListenUpdate(function() error('again') end)");
    RunFrames(30);
    EXPECT_EQ(TakeErrors().size(), 30u);
}

}  // namespace
}  // namespace tarvo

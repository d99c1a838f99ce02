/*
 * Calls the helper functions from Lua and compares their results as text, then checks the clock,
 * deleting files and the listeners for app events, whose calls are gathered in a Lua string.
 */
#include "engine/scene/app.h"
#include "tests/support/environment.h"
#include "tests/support/fixture.h"

namespace tarvo {
namespace {

using LuaHelperTest = EngineTest;

// Shift counts wrap at 32 and results are signed 32-bit numbers: 33 shifts by 1, and 1 shifted by
// 31 is negative. A code holds two UTF-16 units, the lower half first, so 65 gives A and a zero
// character, and 0xDE00D83D a surrogate pair. A rectangle contains its lower edges but not its
// upper ones.
TEST_F(LuaHelperTest, SmallOperationsGiveTheirDocumentedResults) {
    const std::pair<std::string, std::string> cases[] = {
        {"UrlPathCombine('a/', '/b')", "a/b"},
        {"UrlPathCombine('a', 'b')", "a/b"},
        {"PathCombine('a\\\\b', 'c')", "a/b/c"},
        {"PathCombine('a', '/c')", "/c"},
        {"GetPathFileName('a/b.ab')", "b.ab"},
        {"BitSHL(1, 33)", "2"},
        {"BitSHL(1, 31)", "-2147483648"},
        {"BitSHR(-8, 1)", "-4"},
        {"BitAND(0xFFFFFFFF, -2)", "-2"},
        {"BitNOT(0)", "-1"},
        {"ConvertUnicodeToString(65)", std::string("A\0", 2)},
        {"ConvertUnicodeToString(0xDE00D83D)", "😀"},
        {"EscapeURL('a b&背')", "a%20b%26%E8%83%8C"},
        {"UnEscapeURL('a+b%26%e8%83%8c')", "a b&背"},
        {"LuaToString(math.mininteger)", "-9223372036854775808"},
        {"RectContains(0, 0, 2, 2, 0, 1)", "true"},
        {"RectContains(0, 0, 2, 2, 2, 1)", "false"},
    };
    for (const auto& [call, result] : cases) EXPECT_EQ(Eval("LuaHelper." + call), result) << call;
}

TEST_F(LuaHelperTest, TheMillisecondClockIsLocalTime) {
    // Tokyo is nine hours ahead all year, so the result must lead os.time by 32400 seconds, give
    // or take ten minutes.
    const ScopedVariable zone("TZ", "Asia/Tokyo");
    Lua("assert(math.abs(LuaHelper.GetMillisecond() / 1000 - os.time() - 9 * 3600) < 600)");
}

TEST_F(LuaHelperTest, DeletingTakesFilesOnly) {
    temp.Write("data/file", "");
    Lua(R"(
        local H, folder = LuaHelper, Engine.App.dataFolder
        assert(H.FileDelete(folder .. "/file") and not H.FileExists(folder .. "/file"))
        assert(H.FileDelete(folder .. "/file") and not H.FileDelete(folder) and H.DirectoryExists(folder))
    )");
    // Deleting a file that is already gone succeeds quietly; the one error comes from trying to
    // delete the folder.
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(LuaHelperTest, ListenersHearOfTheAppsEventsInTheOrderTheyWereAdded) {
    Lua(R"(
        heard = ""
        local function note(what) return function(flag) heard = heard .. what .. tostring(flag) .. " " end end
        LuaHelper.ListenUpdate(note("first:"))
        LuaHelper.ListenUpdate(note("second:"))
        LuaHelper.ListenGamePause(note("pause:"))
        LuaHelper.ListenGameFocus(note("focus:"))
    )");
    RunFrames();
    App::SetPaused(true);
    App::SetFocused(false);
    // Update listeners are called without a flag, hence nil, and once each for the single frame
    // run.
    EXPECT_EQ(Eval("heard"), "first:nil second:nil pause:true focus:false ");
}

}  // namespace
}  // namespace tarvo

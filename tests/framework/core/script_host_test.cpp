/*
 * Drives the Lua host frame by frame to check its garbage collection, its watch on the stack, the
 * running of chunks, the warnings about resources and the waiting of coroutines. Lua code leaves
 * its results in globals that later chunks read, and the host's complaints are taken from the
 * fixture's lists of errors and warnings.
 */
#include <lua.hpp>

#include "framework/core/lua_svr.h"
#include "tests/support/fixture.h"

namespace tarvo {
namespace {

using ScriptHostTest = EngineTest;

TEST_F(ScriptHostTest, ACollectionComesThreeSecondsAfterTheFirstRequestOrAfterTwenty) {
    const auto makeGarbage = [this] {
        // With Lua's own collector stopped, the weak entry can vanish only through a collection by
        // the host, which must also start the collector again.
        Lua("collectgarbage('stop') weak = setmetatable({{}}, {__mode = 'v'})");
    };
    makeGarbage();
    Lua("LuaSvrGameObject.MarkGC()");
    RunSeconds(2);
    // A second request at 2 s does not put off the first: the entry is still there at 3 s and gone
    // at 3.5 s.
    Lua("LuaSvrGameObject.MarkGC()");
    RunSeconds(1);
    EXPECT_EQ(Eval("#weak"), "1");
    RunSeconds(0.5);
    EXPECT_EQ(Eval("#weak"), "0");
    EXPECT_EQ(Eval("collectgarbage('isrunning')"), "true");

    makeGarbage();
    // Without a request, the twenty seconds run from the last collection, at most half a second
    // ago.
    RunSeconds(19);
    EXPECT_EQ(Eval("#weak"), "1");
    RunSeconds(1.5);
    EXPECT_EQ(Eval("#weak"), "0");
}

TEST_F(ScriptHostTest, AValueLeftOnTheStackIsReportedOnce) {
    lua_newtable(Host().vm->State());
    RunFrames(3);
    EXPECT_THAT(TakeErrors(), ElementsAre("Some function not remove temp value(table) from lua "
                                          "stack. You should fix it."));
}

TEST_F(ScriptHostTest, RequireBytesRunsTextsBytesAndTextAssets) {
    AddResources({{"chunk.txt", ToBytes("return 'asset'")}});
    Lua(R"(
        local run = OrvexCMD.require_bytes
        assert(table.concat({run("return 1, 2")}, ",") == "1,2" and run(Bytes("return 3")) == 3)
        assert(run(Engine.Resources.Load("chunk")) == "asset" and run(nil) == nil and run(5) == nil)
        assert(run("return debug.getinfo(1, 'S').source") == "tmp require")
    )");
    EXPECT_THAT(LuaError("OrvexCMD.require_bytes('x = = 1')"),
                HasSubstr("[string \"tmp require\"]:1:"));
    // A chunk that does not compile raises its error and logs nothing; one that fails while
    // running is also logged, with a traceback.
    EXPECT_THAT(TakeErrors(), IsEmpty());
    EXPECT_THAT(LuaError("OrvexCMD.require_bytes('error(\"boom\")')"), HasSubstr("boom"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("stack traceback")));
}

TEST_F(ScriptHostTest, AMissingResourceIsNamedWithWhereItWasAskedForAndTheNearestThatExists) {
    Lua(R"(
        assert(Engine.Resources.Load("UiRoot") == nil)
        assert(Engine.Resources.Load("UIRoot", TText) == nil)
        assert(Engine.Resources.Load("Nothing/like/it") == nil)
        assert(Engine.Resources.Load("UIRoot") ~= nil))");
    EXPECT_THAT(
        TakeWarnings(),
        ElementsAre("\"UiRoot\" is no built-in resource, asked for at test:2; did you "
                    "mean UIRoot?",
                    "\"UIRoot\" is no built-in resource of class TText, asked for at test:3",
                    "\"Nothing/like/it\" is no built-in resource, asked for at test:4"));
}

TEST_F(ScriptHostTest, CoroutinesWaitForFramesSecondsAndEachOther) {
    Lua(R"(
        frames = {}
        local start = Engine.Time.frame
        local function note() frames[#frames + 1] = Engine.Time.frame - start end
        local first = uCoroutine.create(function()
            note() Engine.Yield()
            note() Engine.Yield(Engine.EndOfFrame())
            note() uCoroutine.yield(Engine.Seconds(1))
            note()
        end)
        uCoroutine.create(function() Engine.Yield(first) note() error("late") end)
        assert(coroutine.status(uCoroutine.create(function() end)) == "dead")
    )");
    RunSeconds(2);
    // A coroutine runs at once up to its first yield, hence frame 0. EndOfFrame resumes within the
    // same frame, and one second takes 64 frames. The coroutine that waits for the first resumes
    // in the frame in which that one ends.
    EXPECT_EQ(Eval("table.concat(frames, ' ')"), "0 1 1 65 65");
    EXPECT_THAT(TakeErrors(),
                ElementsAre(testing::AllOf(HasSubstr("late"), HasSubstr("traceback"))));
    EXPECT_THAT(LuaError("Engine.Yield()"), HasSubstr("Can not yield in main thread"));
    EXPECT_THAT(LuaError("Engine.Yieldk(nil, print)"),
                HasSubstr("should put Yield call into lua coroutine."));
}

}  // namespace
}  // namespace tarvo

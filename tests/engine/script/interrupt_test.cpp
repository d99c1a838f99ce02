#include <lua.hpp>

#include "engine/script/interrupt.h"
#include "framework/core/lua_svr.h"
#include "tests/support/fixture.h"

namespace tarvo {
namespace {

class InterruptTest : public EngineTest {
protected:
    void SetUp() override {
        lua_State* const L = Host().vm->State();
        lua_register(L, "AskAside", [](lua_State*) {
            ScriptInterrupt::RequestAside();
            return 0;
        });
        asides = 0;
        ScriptInterrupt::aside = [] { ++asides; };
    }
    void TearDown() override {
        ScriptInterrupt::aside = nullptr;
        EngineTest::TearDown();
    }

    static inline int asides = 0;
};

// Asked while a script runs, the work is done at its next step, once, and the script goes on; a
// hook that the script set for itself is neither replaced nor removed.
TEST_F(InterruptTest, WorkAskedAsideRunsOnceInTheScriptAndSparesTheScriptsOwnHook) {
    Lua(R"(
        AskAside()
        local after = 0
        for i = 1, 10 do after = after + i end
        assert(after == 55)
    )");
    EXPECT_EQ(asides, 1);

    Lua(R"(
        local calls = 0
        local function count() calls = calls + 1 end
        debug.sethook(count, "", 100)
        AskAside()
        for _ = 1, 10000 do end
        assert(debug.gethook() == count, "the script's hook was replaced")
        debug.sethook()
        assert(calls > 50, "the script's hook stopped: " .. calls)
    )");
    EXPECT_EQ(asides, 1);
}

}  // namespace
}  // namespace tarvo

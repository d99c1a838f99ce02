/*
 * Checks how C++ types look and behave from Lua: fields, overloads, callbacks, events, value
 * types, errors, timers and coroutines. The fixture binds Gear, Machine and Robot and leaves the
 * globals `o` and `robot` in the VM, which most of the scripts use. Lua runs a chunk whose asserts
 * do the checking, Eval returns the text of an expression, and LuaError returns the message of a
 * chunk that is meant to fail. Where time matters, RunFrames or RunSeconds drives the engine
 * between two chunks, and globals carry the state across.
 */
#include <fmt/core.h>

#include <thread>

#include "engine/reflect/class.h"
#include "engine/script/light_functions.h"
#include "framework/core/lua_svr.h"
#include "tests/support/fixture.h"
#include "tests/support/labels.h"

namespace tarvo {
namespace {

// The gap between the values lets the tests pass 2 and 3, which lie in the range but are no
// enumerators and have to be refused.
enum class Gear { Low = 1, High = 4 };
void Describe(Enum<Gear>& e) { e.Value("Low", Gear::Low).Value("High", Gear::High); }

struct Machine : Component {
    // Describes one member or more of each kind under test. "secret" leads to the same field as
    // "speed" but is hidden, so a script reads nil there. The overloads of Which return the name
    // of the type they take, which tells a test which one was picked.
    static void Describe(Class<Machine>& c) {
        c.Base<Component>()
            .Field("speed", &Machine::speed)
            .Field("gear", &Machine::gear)
            .Field("parts", &Machine::parts)
            .Field("stash", &Machine::stash)
            .Field("secret", &Machine::speed, kHidden)
            .Field("built", &built)
            .Callback("onAsk", &Machine::onAsk)
            .Event("onRun", &Machine::onRun)
            .Method("Run", [](Machine& self, int times) { self.onRun(times); })
            .Method("Ask", [](Machine& self) { return self.onAsk("name"); })
            .Static("Which", [](int) { return std::string("integer"); })
            .Static("Which", [](float) { return std::string("number"); })
            .Static("Which", [](std::string) { return std::string("string"); })
            .Static("Which", [](const Bytes&) { return std::string("Bytes"); })
            .Static("Which", [](int, Action<>) { return std::string("two"); })
            .Static("Split", [](Vector2 v) { return std::tuple(v.x, v.y); })
            .Static("Fail", []() -> void { throw Error("out of oil"); })
            .Static("Mix", [](std::int8_t a, double b, bool c, Gear g) {
                // Gives each argument its own place in the sum, so a wrong one can be told from
                // the result: 1, 2.5, true and High make 1 + 2.5 + 100 + 4000 = 4103.5.
                return a + b + (c ? 100 : 0) + 1000 * static_cast<int>(g);
            });
    }

    // One value for the whole class: set through Robot, it is read through Machine.
    static inline int built = 0;
    // The width of the type sets the range that scripts are held to, here 0 to 255.
    std::uint8_t speed = 0;
    Gear gear = Gear::Low;
    std::vector<std::string> parts;
    // Holds a Lua value of any type and keeps it from being collected for as long as it is stored
    // here.
    Value stash;
    // Asked while empty, it gives 0, the default of its result type.
    Callback<int(const std::string&)> onAsk;
    Event<int> onRun;
};

// More members that take light functions than there are light functions.
struct Crowd : Object {
    // Two above the supply, so the last members have to be bound in another way.
    static constexpr std::size_t kMembers = kLightFunctions + 2;

    static void Describe(Class<Crowd>& c) {
        // Made once and not freed, so the pointers that c_str hands to the description stay valid.
        static const auto* const names = [] {
            auto* made = new std::vector<std::string>;
            for (std::size_t i = 0; i < kMembers; ++i) made->push_back("Add" + std::to_string(i));
            return made;
        }();
        for (const std::string& name : *names)
            c.Static(name.c_str(), [](int a, double b) { return a + b; });
    }
};

// Has no members of its own; whatever the tests reach through it comes from its bases.
struct Robot : Machine {
    static void Describe(Class<Robot>& c) { c.Base<Machine>(); }
};

struct BindingTest : EngineTest {
    BindingTest() {
        // The types have to be bound first, since the script on the next line names Robot.
        for (const Type* type : TypesOf<Gear, Machine, Robot>()) Host().vm->Bind(*type);
        Lua("o = Engine.SceneObject('o') robot = o:AddComponent(Robot)");
    }

    // Looks the object up by name, so it can be used only while "o" is in the scene.
    Robot& TheRobot() { return *SceneObject::Find("o")->GetComponent<Robot>(); }
};

TEST_F(BindingTest, MembersAreInheritedAndAnObjectIsAlwaysTheSameValue) {
    // Reading `parts` makes a new table, so a write into that table leaves the C++ list as it was.
    // Objects differ from this: reached by another road, also after a collection, they are the
    // very same value and still work as the key of a table. `stash` hands back the identical value
    // for tables, functions, objects and coroutines alike.
    Lua(R"(
        robot.speed, robot.gear, robot.parts, Robot.built = 7.0, Gear.High, {"arm", "leg"}, 2
        assert(robot.speed == 7 and robot.gear == 4 and Machine.built == 2 and robot.secret == nil)
        robot.parts[1] = "a copy"
        assert(table.concat(robot.parts, ",") == "arm,leg")

        local seen = {[robot] = true}
        collectgarbage()
        assert(seen[o:GetComponent(Machine)] and rawequal(robot.sceneObject.transform, o.transform))

        for _, value in ipairs({{}, print, o, coroutine.running(), "text", 1.5, false}) do
            robot.stash = value
            assert(rawequal(robot.stash, value))
        end
    )");
}

// The cache that keeps an object's value the same gives back the room of the values collected:
// without that, a scene's making left it at the size of all the values ever made.
TEST_F(BindingTest, TheValuesOfObjectsGoneLeaveNoRoomBehindInTheVm) {
    // The thousand kept values are in place before the measurement, so the difference counts only
    // what the 20000 passing ones leave behind.
    Lua(R"(
        function Collect() for _ = 1, 3 do collectgarbage() end end
        kept = {}
        for i = 1, 1000 do kept[i] = Engine.SceneObject("kept " .. i) end
        Collect()
        before = collectgarbage("count")
        for i = 1, 20000 do Engine.SceneObject("passing") end
        Collect()
    )");
    // Between frames, as after a scene's making; the next value made would do it too.
    RunFrames();
    // The kept objects are looked up as well, since a cache that gives back room must not lose the
    // values still in use.
    Lua(R"(
        Collect()
        local grown = collectgarbage("count") - before
        assert(grown < 64, grown .. " KiB more")
        for i = 1, 1000, 97 do assert(rawequal(Engine.SceneObject.Find("kept " .. i), kept[i])) end
    )");
}

TEST_F(BindingTest, NumbersFlagsAndEnumeratorsCrossAsTheyWouldAsValues) {
    // A lone candidate is lenient: -1.0 passes as an integer, "2" as a number, and a surplus nil
    // is ignored. Where there are overloads the type decides, so "1" goes to the string one. 127
    // is the largest value that the first parameter can hold.
    Lua(R"(
        assert(Machine.Mix(1, 2.5, true, Gear.High) == 4103.5)
        assert(Machine.Mix(-1.0, 2, false, 1, nil) == 1001)
        assert(Machine.Mix("2", "0.5", false, Gear.Low) == 1002.5)
        assert(Machine.Which("1") == "string" and Machine.Which(1) == "integer")
        local mix = Machine.Mix
        assert(mix(127, 0, false, Gear.Low) == 1127)
        robot:Run(2.0)
    )");
}

TEST_F(BindingTest, OverloadsAreToldApartByCountThenType) {
    // A nil passes for a function, so two arguments pick the overload that takes two. Split takes
    // a Vector3 as a Vector2 by dropping z, and its tuple comes back as two results.
    Lua(R"(
        assert(Machine.Which(1) == "integer" and Machine.Which(1.5) == "number")
        assert(Machine.Which("a") == "string" and Machine.Which(Bytes("a")) == "Bytes")
        assert(Machine.Which(1, print) == "two" and Machine.Which(1, nil) == "two")
        local x, y = Machine.Split(Vector3(1, 2, 3))
        assert(x == 1 and y == 2)
    )");
}

TEST_F(BindingTest, AMistakeIsAnErrorThatNamesClassMemberAndArgument) {
    // Pairs of a script and a part of its message. The class named is the one that describes the
    // member: a call on `robot` reports Machine.Run, and its transform reports Component. A
    // userdata that is not the engine's, such as io.stdout, has to be recognised and refused as
    // self. 1.5 is refused as an integer, whereas 2.0 is accepted elsewhere.
    const std::pair<const char*, const char*> cases[] = {
        {"robot:Run('x')", "test:1: Machine.Run: argument 1: expected integer, got string"},
        {"robot:Run()", "argument 1: expected integer, got nothing"},
        {"robot:Run(1, 2)", "expected the arguments (integer), got (number, number)"},
        {"robot.Run(1)", "expected Machine as self, got number"},
        {"robot.Run(io.stdout, 1)", "expected Machine as self, got userdata"},
        {"Machine.Run(o, 1)", "expected Machine as self, got SceneObject"},
        {"robot.speed = 256", "Machine.speed: expected integer from 0 to 255, got 256"},
        {"robot.gear = 2", "expected Gear, got 2"},
        {"robot.parts = {'a', 1}", "expected list of string"},
        {"robot.parts = {a = 'a'}", "expected list of string"},
        {"robot.sped = 1", "Robot has no field sped"},
        {"robot.transform = nil", "Component.transform: it is read-only"},
        {"robot.onRun:Add(1)", "expected function"},
        {"Machine.Which({})", "(integer) or (number) or (string)"},
        {"Machine.Fail()", "Machine.Fail: out of oil"},
        {"Machine.Mix(200, 1, true, 1)", "argument 1: expected integer from -128 to 127, got 200"},
        {"Machine.Mix('x', 1, true, 1)", "argument 1: expected integer, got string"},
        {"Machine.Mix(1, '1.5.', true, 1)", "argument 2: expected number, got string"},
        {"Machine.Mix(1.5, 1, true, 1)", "argument 1: expected integer from -128 to 127, got 1.5"},
        {"Machine.Mix(1, 1, 1, 1)", "argument 3: expected boolean, got number"},
        {"Machine.Mix(1, 1, true, 3)", "argument 4: expected Gear, got 3"},
        {"Machine.Mix(1, 1, true)", "argument 4: expected Gear, got nothing"},
        {"Machine.Mix(1, 1, true, 1, 0)",
         "expected the arguments (integer, number, boolean, Gear)"},
        {"Robot()", "Robot has no constructor"},
        {"o:AddComponent(Gear)", "Gear is not a component"},
        {"Engine.Destroy(o.transform)", "cannot be destroyed on its own"},
        {"Vector2(1, 2).z = 1", "Vector2.z: there is no such field"},
        {"return Vector2(1, 2) + 1", "argument 2: expected Vector2, got number"},
    };
    for (const auto& [source, message] : cases) EXPECT_THAT(LuaError(source), HasSubstr(message));
}

TEST_F(BindingTest, MembersPastTheLightFunctionsAreCalledAndCheckedAsTheOthersAre) {
    // Bound in this test alone; the fixture leaves this class out.
    Host().vm->Bind(TypeOf<Crowd>());
    const std::string last = "Crowd.Add" + std::to_string(Crowd::kMembers - 1);
    // debug.getupvalue returns a name and a value for a C closure, two results in all. The count
    // thus proves that the last member really is bound in the other way, and is not just one more
    // light function.
    Lua(fmt::format(R"(
        for i = 0, {} do assert(Crowd["Add" .. i](i, 0.5) == i + 0.5) end
        -- a C closure has an upvalue, a light function none
        assert(select("#", debug.getupvalue({}, 1)) == 2)
        assert({}("2", 1) == 3))",
                    Crowd::kMembers - 1, last, last));
    // The closures must name the member and the argument, and refuse a fraction, just as the light
    // functions do.
    EXPECT_THAT(LuaError(last + "('x', 1)"),
                HasSubstr(last + ": argument 1: expected integer, got string"));
    EXPECT_THAT(LuaError(last + "(1.5, 1)"), HasSubstr(last + ": argument 1: expected integer"));
}

// What a script misspelt is named with the class that lacks it and the member that was meant; the
// note goes after the text that Lua or the binding gives, and only where the miss was.
TEST_F(BindingTest, AnErrorThatComesOfAMisspeltNameSaysWhatWasMeant) {
    // The first six cases expect a note with the name that was meant. The last three expect the
    // message to end in a newline at once, so without a note: a plain table or a nil local has no
    // class to search. In the last one a misspelt member of `label` is read first, but the failure
    // lies elsewhere and must not be blamed on it.
    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {"label:SetLocalLangage()",
         "test:1: attempt to call a nil value (method 'SetLocalLangage'): TText has no member "
         "SetLocalLangage; did you mean SetLocalLanguage?"},
        {"print(label.sceneObjct.name)",
         "attempt to index a nil value (field 'sceneObjct'): TText has no member sceneObjct; did "
         "you mean sceneObject?"},
        {"Engine.SceneObject.Fnd('x')",
         "(field 'Fnd'): SceneObject has no member Fnd; did you mean Find?"},
        {"label.txt = 'x'", "TText has no field txt; did you mean text?"},
        {"label.sceneObject:GetComponent(Mediatr)",
         "SceneObject.GetComponent: argument 1: expected class, got nil (the global Mediatr is "
         "nil; did you mean Mediator?)"},
        {"prnit('x')", "attempt to call a nil value (global 'prnit'); did you mean print?"},
        {"local m = {}; m:SetTxt('x')", "attempt to call a nil value (method 'SetTxt')\n"},
        {"local c = nil; label.sceneObject:GetComponent(c)", "expected class, got nil\n"},
        {"local _ = label.SetTxt\nlocal m = {}; m:SetTxt('x')",
         "attempt to call a nil value (method 'SetTxt')\n"},
    };
    Lua("label = Engine.SceneObject.CreateUi('Label', nil):AddComponent(TText)");
    for (const auto& [source, message] : cases) {
        // The chunk is run directly so that the text can be taken from the log, where it must
        // appear exactly once.
        EXPECT_FALSE(Host().vm->Run(AsBytes(source), "test")) << source;
        const std::vector<std::string> errors = TakeErrors();
        // Ends the test on a wrong count, because the next line reads the first entry.
        ASSERT_EQ(errors.size(), 1u) << source;
        EXPECT_THAT(errors[0], HasSubstr(message)) << source;
    }
}

// The engine takes a destroyed object, with its children, at the end of the frame; until then it is
// not alive, and yet all of it still works, also in a routine that waits for the end of the frame.
TEST_F(BindingTest, ADestroyedObjectWorksUntilTheEndOfItsFrame) {
    // StillWorks runs twice, directly after Destroy and again in a routine at the end of the same
    // frame. `atTheEnd` becomes true only if the second run got through its asserts, so the later
    // check also proves that the routine ran.
    Lua(R"(
        doomed = Engine.SceneObject.CreateUi("Doomed", nil)
        child = Engine.SceneObject.CreateUi("Child", doomed.transform)
        image = doomed:AddComponent(TImage)
        Engine.Destroy(doomed)
        local function StillWorks()
            assert(not Engine.IsAlive(doomed) and not Engine.IsAlive(child))
            assert(not Engine.IsAlive(image))
            image.color = Color(1, 0, 0, 1)
            assert(image.color.r == 1 and doomed:GetComponent(TImage) == image)
            assert(Engine.SceneObject.Find("Doomed") == doomed)
            assert(child.transform.parent == doomed.transform)
            return true
        end
        StillWorks()
        uCoroutine.create(function()
            Engine.Yield(Engine.EndOfFrame())
            atTheEnd = StillWorks()
        end))");
    RunFrames();
    Lua("assert(atTheEnd and doomed.name == 'Doomed' and Engine.SceneObject.Find('Doomed') == "
        "nil)");
    // Once the frame is over the Lua values still exist, but using the object raises an error with
    // the name of its class.
    EXPECT_THAT(LuaError("return image.color"), HasSubstr("the TImage has been destroyed"));
    EXPECT_THAT(LuaError("return child.transform"),
                HasSubstr("the SceneObject has been destroyed"));
}

TEST_F(BindingTest, ADestroyedObjectKeepsItsFieldsAndLosesItsCallbacks) {
    Lua(R"(
        robot.speed, robot.onAsk = 3, function() end
        Engine.Destroy(o)
        assert(not Engine.IsAlive(robot) and not Engine.IsAlive(nil))
    )");
    RunFrames();
    // Plain fields and the name can still be read, the callback is gone, and destroying the object
    // a second time raises no error.
    Lua("assert(robot.speed == 3 and o.name == 'o' and robot.onAsk == nil) Engine.Destroy(o)");
    EXPECT_THAT(LuaError("return robot.transform"), HasSubstr("the Robot has been destroyed"));
    EXPECT_THAT(LuaError("o:SetActive(true)"), HasSubstr("the SceneObject has been destroyed"));
    EXPECT_THAT(LuaError("Engine.Instantiate(o)"), HasSubstr("a destroyed SceneObject"));
}

TEST_F(BindingTest, ACallbacksErrorIsLoggedAndNeverReachesItsCaller) {
    // The first listener fails in both runs, but the second is still called in the first run, so
    // `calls` is "1" and two errors are logged. The function in `onAsk` clears its own slot and
    // collects while it is running; it must live until it returns the length of "name", 4. The
    // next Ask finds the slot empty and gets 0.
    Lua(R"(
        local calls = ""
        local function second(n) calls = calls .. n end
        robot.onRun:Add(function() error("boom") end)
        robot.onRun:Add(second)
        robot:Run(1)
        robot.onRun:Remove(second)
        robot:Run(2)
        assert(calls == "1")

        robot.onAsk = function(what) robot.onAsk = nil collectgarbage() return #what end
        assert(robot:Ask() == 4 and robot:Ask() == 0)
    )");
    const auto boom = testing::AllOf(HasSubstr("boom"), HasSubstr("stack traceback"));
    EXPECT_THAT(TakeErrors(), ElementsAre(boom, boom));
    EXPECT_THAT(LuaError("robot.onAsk = function() return {} end robot:Ask()"),
                HasSubstr("the result of a script function: expected integer, got table"));

    // The callback asks itself without end. That has to finish in a logged overflow, with the
    // calling chunk still completing.
    Lua("robot.onAsk = function() return robot:Ask() end robot:Ask()");
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("overflow")));
}

TEST_F(BindingTest, HandlesThatOutliveTheirVmAreEmpty) {
    // Both values live in the VM, while the robot that refers to them belongs to the scene and
    // outlives it.
    Lua("robot.onAsk, robot.stash = function() return 1 end, {}");
    CloseVm();
    EXPECT_FALSE(TheRobot().onAsk);
    EXPECT_EQ(TheRobot().onAsk(""), 0);
    // The global went with the old VM, so the robot has to be handed over again before a script
    // can use it.
    SetGlobal("robot", TheRobot());
    Lua("assert(robot.stash == nil and robot.onAsk == nil)");
}

TEST_F(BindingTest, AFinaliserCannotReachAnObjectThatHasBeenCollected) {
    // The finaliser brings the table back after the curve and the bytes that it holds were
    // collected in the same cycle. Using them must raise an error that pcall can catch, not reach
    // into freed memory.
    Lua(R"(
        do
            local holder = setmetatable({}, {__gc = function(self) revived = self end})
            holder.curve, holder.bytes = Bezier(Vector3(), Vector3()), Bytes("abc")
        end
        collectgarbage()
        assert(not pcall(function() return revived.curve.length end))
        assert(not pcall(function() return #revived.bytes end))
    )");
}

using ThreadedBindingTest = BindingTest;

// The string has to match the name of the suite. The alias gives the test with a thread a suite of
// its own, so that the label does not cover the other binding tests.
const TestLabel kThreadedBindingTestStartsThreads("ThreadedBindingTest", kStartsThreads);

TEST_F(ThreadedBindingTest, AHandleReleasedOnAnotherThreadIsLetGoWithTheNextTick) {
    // The weak table does not keep its entry alive, so from here on `stash` is all that holds it.
    Lua("weak = setmetatable({{}}, {__mode = 'v'}) robot.stash = weak[1]");
    // The exchange moves the handle out of the robot and into the thread, which drops it there.
    // The join makes sure that this has happened before the frame runs.
    std::jthread([held = std::exchange(TheRobot().stash, {})]() mutable { held = {}; }).join();
    // The VM must not be touched from the other thread, so the release waits for this tick; the
    // collection that follows can then clear the weak entry.
    RunFrames();
    Lua("collectgarbage() assert(weak[1] == nil)");
}

TEST_F(BindingTest, ValueTypesComputeAndAreCopiedAcrossTheBoundary) {
    // v is (2, 4, 0) less (-1, 0, 0), so (3, 4, 0) with length 5. The transform takes a copy, and
    // setting v.x to 9 afterwards leaves its scale at 3. The pivot lies in the middle, so a width
    // of 10 ends at 5. Bytes count from 1, may hold a zero byte in the middle, and give nil past
    // the end.
    Lua(R"lua(
        local v = 2 * Vector3(1, 2) - Vector3(-1, 0, 0)
        assert(v == Vector3(3, 4, 0) and v.magnitude == 5 and v:Dot(-v) == -25 and v ~= Vector2(3, 4))
        assert(tostring(v / 2) == "Vector3(1.5, 2, 0)")
        assert(Quaternion.Euler(0, 0, 90) * Vector3(1, 0, 0) == Vector3(0, 1, 0))
        assert(Color.Lerp(Color(1, 0, 0), Color.clear, 0.5).a == 0.5)

        o.transform.localScale = v
        v.x = 9
        assert(o.transform.localScale.x == 3)
        o.transform.sizeDelta = Vector2(10, 20)
        assert(o.transform.rect.height == 20 and o.transform.rect.xMax == 5)

        local b = Bytes("a\0c")
        b[2] = 98
        assert(#b == 3 and tostring(b) == "abc" and b[1] == 97 and b[4] == nil and b == Bytes("abc"))
    )lua");
}

// Numbers and nils take a road of their own; anything else the described constructor's.
TEST_F(BindingTest, VectorsAreMadeAlikeFromNumbersNilsAndNumericStrings) {
    // Components that are left out or nil become 0, and surplus numbers up to four are dropped.
    // The string '1' takes the slower road and has to give the same vector.
    const std::pair<const char*, const char*> cases[] = {
        {"Vector2(1, 2)", "Vector2(1, 2)"},
        {"Vector2()", "Vector2(0, 0)"},
        {"Vector2(nil, 2.5)", "Vector2(0, 2.5)"},
        {"Vector2(1, 2, 3, 4)", "Vector2(1, 2)"},
        {"Vector2('1', 2)", "Vector2(1, 2)"},
        {"Vector3(1, 2)", "Vector3(1, 2, 0)"},
        {"Vector3(1, 2, 3) - Vector3(1, 2, 3, 4)", "Vector3(0, 0, 0)"},
        {"Vector4(0.5, nil, 3)", "Vector4(0.5, 0, 3, 0)"},
        {"Vector4(2 ^ 31, -1, 1e-3, 4)", "Vector4(2.14748e+09, -1, 0.001, 4)"},
    };
    for (const auto& [source, made] : cases) {
        EXPECT_EQ(Eval(fmt::format("tostring({})", source)), made) << source;
    }
    // A value from the short road needs the same metatable as any other, or its members would be
    // missing.
    Lua("local v = Vector2(3, 4) assert(getmetatable(v) == 'Vector2' and v.magnitude == 5)");
    EXPECT_THAT(LuaError("Vector2({})"), HasSubstr("Vector2"));
    // Five arguments are too many even for the largest vector and are refused, not dropped.
    EXPECT_THAT(LuaError("Vector2(1, 2, 3, 4, 5)"), HasSubstr("Vector2"));
}

TEST_F(BindingTest, ModulesComeFromTheLoaderHookAndMayUseModule) {
    // The loader returns the source of a module, or nullopt for a name that it does not know,
    // which require reports as not found.
    Vm::loader = [](const std::string& name) -> std::optional<Bytes> {
        if (name == "bad") return ToBytes("\nx = = 1");
        if (name != "ui.bag") return std::nullopt;
        return ToBytes("module(..., package.seeall) function Size() return tostring(3) end");
    };
    // module(...) creates the nested global `ui.bag` from the name passed in and keeps Size out of
    // the globals; package.seeall is what lets the module still reach tostring.
    Lua("assert(require('ui.bag') == ui.bag and ui.bag.Size() == '3' and Size == nil)");
    EXPECT_THAT(LuaError("require 'gone'"), HasSubstr("module 'gone' not found"));
    EXPECT_THAT(LuaError("require 'bad'"), HasSubstr("bad:2:"));
}

// The VM follows the coroutines that they resume, and nothing else of them may change.
TEST_F(BindingTest, CoroutinesResumeAndWrapAsLuasOwnFunctionsDo) {
    // select(2, ...) skips the success flag. The first resume yields 1 + 1 and the second returns
    // 5 * 2. select("#", ...) counts the nil in the middle, giving 3. An error that is a table has
    // to pass through wrap as the same table, without a position added.
    Lua(R"(
        local co = coroutine.create(function(a) return coroutine.yield(a + 1) * 2 end)
        assert(select(2, coroutine.resume(co, 1)) == 2 and select(2, coroutine.resume(co, 5)) == 10)
        assert(select(2, coroutine.resume(co)) == "cannot resume dead coroutine")
        local gen = coroutine.wrap(function(...) coroutine.yield(select("#", ...)) return "end" end)
        assert(gen(1, nil, 3) == 3 and gen() == "end")
        assert(select(2, pcall(gen)) == "cannot resume dead coroutine")
        local t = {}
        assert(select(2, pcall(coroutine.wrap(function() error(t) end))) == t))");
    // wrap puts the place of its caller, test:2, before a string error that already carries its
    // own, test:1.
    const std::pair<const char*, const char*> cases[] = {
        {"coroutine.resume(5)", "bad argument #1 to 'resume' (coroutine expected, got number)"},
        {"coroutine.wrap(5)", "bad argument #1 to 'wrap' (function expected, got number)"},
        {"local g = coroutine.wrap(function() error('boom') end)\ng()", "test:2: test:1: boom"},
    };
    for (const auto& [source, message] : cases) EXPECT_THAT(LuaError(source), HasSubstr(message));
}

TEST_F(BindingTest, TimersFireInOrderOnTheGameClockAndMayCancelThemselves) {
    // `every` is declared on a line of its own so that the function can see it and cancel the
    // timer from within. The test for four characters counts the "a" too, so the repeating timer
    // fires three times.
    Lua(R"(
        fired = ""
        local every
        every = Engine.Timer.Every(0.25, function()
            fired = fired .. "e"
            if #fired == 4 then Engine.Timer.Cancel(every) end
        end)
        Engine.Timer.After(0.3, function() fired = fired .. "a" end)
    )");
    // The repeating timer is due at 0.25 and 0.5 and the single one at 0.3, which gives "eae".
    RunSeconds(0.5);
    EXPECT_EQ(Eval("fired"), "eae");
    // One more "e" at 0.75 makes four characters and cancels the timer; the rest of the two
    // seconds must add nothing.
    RunSeconds(2);
    EXPECT_EQ(Eval("fired"), "eaee");
}

}  // namespace
}  // namespace tarvo

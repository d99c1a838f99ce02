// Every member that scripts can reach, called from Lua with whatever a script might give it. This
// side tells sweep.lua what the class descriptions say, and runs the frames between its steps.
//
// TARVO_CLASS=TList sweeps that class alone.

#include <fmt/core.h>

#include <cstdlib>

#include "desktop/desktop_ports.h"
#include "engine/base/files.h"
#include "engine/content/bundle.h"
#include "engine/reflect/class.h"
#include "engine/reflect/reachable.h"
#include "engine/scene/app.h"
#include "engine/script/engine_functions.h"
#include "engine/script/timer.h"
#include "engine/script/value_types.h"
#include "framework/core/lua_svr.h"
#include "framework/core/sington_mng.h"
#include "framework/platform/main_task_dispatcher.h"
#include "tests/support/labels.h"
#include "tests/support/rough_use.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

// Describes every reachable type as Lua tables, hands them to sweep.lua in a fresh script VM and
// lets that script make the calls. AllTypes gathers the types, and UsesOf and the TableOf
// functions turn them into plain values. For each class in its shard, the fixture begins a round,
// then alternates between a step of the script and a stir of the engine until the script has no
// more steps. The script's own counts are added up, and the test ends by checking that enough
// calls got past their argument checks.
constexpr int kShards = 16;
constexpr int kRoundsForEachClass = 4;

// The registered types, and all that they derive from or hand out.
TypeList AllTypes() {
    TypeList all;
    for (const TypeList& types :
         {RegisteredTypes(), ValueTypes(), {&TypeOf<Timer>(), &TypeOf<EngineFunctions>()}}) {
        for (const Type* type : types) AddReachable(*type, all);
    }
    return all;
}

// The class and the element are only present where the shape has them, so in Lua they are nil
// otherwise. A list of lists gives one table nested in another.
Value TableOf(const Shape& shape) {
    Value::Map table{{"kind", std::string(NameOf(shape.kind))},
                     {"nullable", shape.nullable},
                     {"min", shape.min},
                     {"max", shape.max}};
    if (shape.type) table.emplace_back("class", shape.type());
    if (shape.element) table.emplace_back("element", TableOf(*shape.element));
    return Value(std::move(table));
}

// A row for each way of using a member: each overload, or reading and assigning.
Value UsesOf(const Type& type) {
    Value::List uses;
    for (const Member& member : type.members) {
        const auto add = [&](const char* how, const Function& function) {
            Value::List parameters;
            for (const Shape* shape : function.parameters) parameters.push_back(TableOf(*shape));
            Value::Map use{{"how", how},
                           {"name", member.name},
                           {"fullName", type.name + "." + member.name},
                           {"owner", Value(type)},
                           {"isStatic", member.isStatic},
                           {"parameters", Value(std::move(parameters))}};
            // Only a result that has a class is noted, which tells the script what kind of object
            // the call hands out.
            if (function.result->type) use.emplace_back("gives", function.result->type());
            uses.emplace_back(std::move(use));
        };
        // Hidden members get no row, so the script is never told of them.
        if (member.Has(kHidden)) continue;
        for (const Function& overload : member.overloads) {
            add(member.role == Member::Role::Constructor ? "new" : "call", overload);
        }
        if (member.get) add("get", member.get);
        // A property that can be read and assigned gives two rows, "get" and "set", and a method
        // with three overloads gives three of "call".
        if (!member.IsCallable() && member.IsAssignable()) add("set", member.set);
    }
    return Value(std::move(uses));
}

// The tables keep the order of the types, which lets SweepClass name a class by its place in the
// list.
Value TableOf(const TypeList& types) {
    Value::List tables;
    for (const Type* type : types) {
        Value::List lineage, enumerators;
        for (const Type* base : type->lineage) lineage.emplace_back(*base);
        for (const auto& enumerator : type->enumerators) enumerators.emplace_back(enumerator.value);
        tables.emplace_back(Value::Map{{"name", type->name},
                                       {"class", Value(*type)},
                                       {"isComponent", type->Is(TypeOf<Component>())},
                                       {"isConcrete", type->create != nullptr},
                                       {"lineage", Value(std::move(lineage))},
                                       {"enumerators", Value(std::move(enumerators))},
                                       {"uses", UsesOf(*type)}});
    }
    return Value(std::move(tables));
}

// For the classes that scripts are handed and cannot make.
std::shared_ptr<Object> AsContentMakes(const Type& type) {
    // A bundle is built over an archive in memory that holds the test assets. Any other type is
    // made by its create function, or is null if it has none.
    if (&type != &TypeOf<Bundle>()) return type.create ? type.create() : nullptr;
    return std::make_shared<Bundle>(Bundle::Index(Archive::InMemory(AssetsOfEveryKind(), "test")));
}

const TestLabel kScriptSweepStartsThreads("ScriptSweep", kStartsThreads);

class ScriptSweep : public RoughUseTest, public testing::WithParamInterface<int> {
public:
    // What sweep.lua cannot do by itself.
    struct Sweep {
        static void Describe(Class<Sweep>& c) {
            c.Static("Announce", &Announce)
                .Static("ClassOf", [](const Value& any) { return &any.AsObject().GetType(); })
                .Static("AsContentMakes", &AsContentMakes);
        }
    };

protected:
    // The bundles are written before the app is installed. The ports installed last are taken away
    // again in TearDown.
    ScriptSweep() {
        for (const auto& [name, content] : AssetsOfEveryKind()) {
            app.Write("bundles/" + name, AsText(content));
        }
        app.Install();
        web.Serve("/a", {.body = "an answer"});
        InstallDesktopPorts();
    }

    // What the calls left posted for the main thread goes with the scene, before the ports that
    // it may point to: the next test in the process would otherwise run it.
    void TearDown() override {
        SingtonMng::Destroy();
        MainTaskDispatcher::CheckInstance();
        RoughUseTest::TearDown();
        UninstallDesktopPorts();
    }

    // Gives the sweep a new VM. The singletons go before the VM is closed, and the new VM is only
    // looked up after the scene has been renewed.
    void Restart() {
        SingtonMng::Destroy();
        CloseVm();
        RenewScene();
        App::platform = OneIn(2) ? Platform::Android : Platform::Desktop;
        Vm& vm = *Host().vm;
        // Bindings and globals go in before the script runs, so that its top-level code can
        // already use them.
        vm.Bind(TypeOf<Sweep>());
        vm.SetGlobal("descriptions", descriptions);
        vm.SetGlobal("webAddress", web.Url());
        Lua(script);
    }

    void SweepClass(std::size_t index) {
        // Starts afresh for the first class and then about one time in four, so that classes also
        // meet what earlier ones left in the VM.
        if (calls == 0 || OneIn(4)) Restart();
        for (int round = 1; round <= kRoundsForEachClass && !HasFailure(); ++round) {
            // Lua counts from 1, hence index + 1. The last number differs between classes while
            // there are fewer than 1000: seed 2 and index 37 give 2037.
            Lua(fmt::format("BeginRound({}, {}, {})", index + 1, round, Seed() * 1000 + index));
            while (Eval("Step()") == "true") Stir();
            // Added after every round, so the script's two counts have to cover a single round.
            callsThatPassed += std::stoi(Eval("passed"));
            calls += std::stoi(Eval("calls"));
            RenewScene();
        }
        // The calls may have changed or unloaded assets, so the next class gets them anew.
        AddResources(AssetsOfEveryKind());
    }

    TestApp app;
    // Has to stay above descriptions, which is built from it, as members are initialized in the
    // order they are declared.
    const TypeList types = AllTypes();
    const Value descriptions = TableOf(types);
    const std::string script = ReadTextFile(SourcePath("tests/reliability/sweep.lua"));
    int calls = 0;
    int callsThatPassed = 0;
};

TEST_P(ScriptSweep, NoCallCrashesOrHangs) {
    const char* const only = std::getenv("TARVO_CLASS");
    for (std::size_t i = 0; i < types.size() && !HasFailure(); ++i) {
        // A class named in the environment is swept by every shard that runs. Otherwise shard 3
        // takes types 3, 19, 35 and so on.
        const bool isMine = only ? types[i]->name == only : int(i % kShards) == GetParam();
        // Enumerations are left out here, though their values are still in the descriptions.
        if (isMine && types[i]->enumerators.empty()) SweepClass(i);
    }
    fmt::print("{} of {} calls raised no error\n", callsThatPassed, calls);
    // A name in TARVO_CLASS that matches no type leaves both counts at 0 and fails here, as 0 is
    // not greater than 0.
    EXPECT_GT(callsThatPassed, calls / 3) << "the sweep does not get past the argument checks";
}

INSTANTIATE_TEST_SUITE_P(Shard, ScriptSweep, testing::Range(0, kShards));

}  // namespace
}  // namespace tarvo

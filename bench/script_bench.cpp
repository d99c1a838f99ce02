// The binding against functions written by hand for the same work, with the checks that Lua's
// auxiliary library has for it. An iteration is a thousand calls from a Lua loop.

#include <fmt/core.h>

#include <cstring>
#include <lua.hpp>

#include "bench/goal.h"
#include "engine/reflect/class.h"
#include "framework/app/bind_custom.h"

namespace tarvo {
namespace {

struct Counter : Object {
    static void Describe(Class<Counter>& c) {
        c.Constructor<>()
            .Static("Sum", &Sum)
            .Method("Add", &Counter::Add)
            .Property("total", &Counter::Total);
    }

    static int Sum(int a, int b) { return a + b; }
    int Add(int amount) { return total ^= amount; }
    int Total() const { return total; }

    int total = 0;
};

Counter& BareSelf(lua_State* L) { return **static_cast<Counter**>(luaL_checkudata(L, 1, "Bare")); }

int IntegerAt(lua_State* L, int index) { return static_cast<int>(luaL_checkinteger(L, index)); }

int BareSum(lua_State* L) {
    lua_pushinteger(L, Counter::Sum(IntegerAt(L, 1), IntegerAt(L, 2)));
    return 1;
}

int BareAdd(lua_State* L) {
    lua_pushinteger(L, BareSelf(L).Add(IntegerAt(L, 2)));
    return 1;
}

int BareIndex(lua_State* L) {
    if (std::strcmp(luaL_checkstring(L, 2), "total") != 0) return 0;
    lua_pushinteger(L, BareSelf(L).Total());
    return 1;
}

// For methods it has the cheapest `__index` there is, a table; a property needs a function.
void BindBare(lua_State* L, Counter& counter, bool withProperty) {
    constexpr luaL_Reg kFunctions[] = {{"Sum", &BareSum}, {"Add", &BareAdd}, {}};
    luaL_newlib(L, kFunctions);
    lua_setglobal(L, "Counter");
    *static_cast<Counter**>(lua_newuserdata(L, sizeof(Counter*))) = &counter;
    luaL_newmetatable(L, "Bare");
    if (withProperty) {
        lua_pushcfunction(L, &BareIndex);
    } else {
        lua_getglobal(L, "Counter");
    }
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "counter");
}

// Through a local, a call costs the binding's own work alone; through the table, also a look-up.
enum Call { kStatic, kMethod, kProperty, kLocalStatic, kLocalMethod };

template <Call kCall, bool kBare>
void CallFromLua(benchmark::State& state) {
    constexpr const char* kExpressions[] = {"Counter.Sum(i, 2)", "counter:Add(i)", "counter.total",
                                            "sum(i, 2)", "add(counter, i)"};
    Counter counter;
    Vm vm;
    lua_State* const L = vm.State();
    if (kBare) {
        BindBare(L, counter, kCall == kProperty);
    } else {
        vm.Bind(TypeOf<Counter>());
        vm.Run("counter = Counter()");
    }
    vm.Run(
        fmt::format("local Counter, counter = Counter, counter "
                    "local sum, add = Counter.Sum, counter.Add "
                    "function run() for i = 1, 1000 do local _ = {} end end",
                    kExpressions[kCall]));
    RunWithoutAllocating(state, [L] {
        lua_getglobal(L, "run");
        lua_call(L, 0, 0);
    });
}

template <Call kCall>
Goal CallGoal(const char* name, double atMost) {
    return {.name = name,
            .measured = &CallFromLua<kCall, false>,
            .baseline = &CallFromLua<kCall, true>,
            .against = "a bare lua_CFunction",
            .atMost = atMost};
}

// A thousand values made and dropped, with the collection that they cost; as scripts write it
// when they set `anchoredPosition` each frame.
template <bool kTable>
void MakeVectors(benchmark::State& state) {
    Vm vm;
    vm.BindValueTypes();
    vm.Run(kTable ? "local mt = {__index = {}} local setmetatable = setmetatable "
                    "function run() for i = 1, 1000 do "
                    "local _ = setmetatable({x = i, y = 2}, mt) end end"
                  : "local Vector2 = Vector2 "
                    "function run() for i = 1, 1000 do local _ = Vector2(i, 2) end end");
    lua_State* const L = vm.State();
    for (auto _ : state) {
        lua_getglobal(L, "run");
        lua_call(L, 0, 0);
    }
}

void CreateVm(benchmark::State& state) {
    for (auto _ : state) {
        LuaSvr().BlockInit(AllBinders());
        Scene::EndFrame();
    }
}

const Goals kGoals{CallGoal<kStatic>("1,000 bound static calls", 1.5),
                   CallGoal<kMethod>("1,000 bound method calls", 2),
                   CallGoal<kProperty>("1,000 bound property reads", 2),
                   CallGoal<kLocalStatic>("1,000 bound static calls through a local", 1.3),
                   CallGoal<kLocalMethod>("1,000 bound method calls through a local", 1.3),
                   {.name = "Making 1,000 Vector2",
                    .measured = &MakeVectors<false>,
                    .baseline = &MakeVectors<true>,
                    .against = "tables with a metatable",
                    .atMost = 1},
                   {.name = "Creating the VM, running all binders and closing it",
                    .measured = &CreateVm,
                    .atMostSeconds = 1.0 / 60}};

}  // namespace
}  // namespace tarvo

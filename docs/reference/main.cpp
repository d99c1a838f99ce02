// Prints docs/script-reference.md, from the same class descriptions that the scripts are bound by.

#include <fmt/core.h>

#include <algorithm>

#include "engine/reflect/class.h"
#include "engine/reflect/reachable.h"
#include "engine/script/engine_functions.h"
#include "engine/script/timer.h"
#include "engine/script/value_types.h"
#include "framework/app/all_types.h"
#include "framework/app/bind_custom.h"

namespace tarvo {
namespace {

constexpr std::string_view kIntroduction = R"(# Script reference

Generated from the class descriptions by `./dev reference`. Each class's header says what its
members mean.

| written | is |
|---|---|
| `Class(...)`, `Class.name` | a constructor; a static |
| `.name`, `:Name(...)` | a field or property; a method |
| `type?` | may be nil, and left out at the end, as every function may |
| `[read-only]` | cannot be assigned |
| `[template]`, `[template only]` | a key in content files; the second is hidden from scripts |
| `Event` | has `:Add(function)`, `:Remove(function)` and `:Clear()` |

Besides the classes there are `OrvexCMD.require_bytes(chunk)`, `uCoroutine.create(function)`,
`uCoroutine.yield(wait)` (also as `Engine.Yield`), `Engine.Yieldk(wait, function)`, `module`,
`package.seeall`, and `RELEASE`, which is true. A value of a value type has its class's functions as
methods, and those in lower case as properties: `a:Dot(b)`, `v.magnitude`.
)";

void PrintMember(const Member& member, const std::string& className) {
    if (member.Has(kHidden) && !member.IsAuthored()) return;
    const std::string prefix = member.isStatic ? className + "." : member.IsCallable() ? ":" : ".";
    for (const Function& overload : member.overloads) {
        if (member.role == Member::Role::Constructor) {
            fmt::print("{}{}\n", className, overload.ParameterList());
        } else {
            fmt::print("{}{}{}\n", prefix, member.name, overload.Signature());
        }
    }
    if (member.IsCallable()) return;
    const bool isReadOnly = !member.IsAssignable() && member.role != Member::Role::Event;
    fmt::print("{}{}: {}{}{}\n", prefix, member.name, member.get.result->FullName(),
               isReadOnly ? "  [read-only]" : "",
               !member.IsAuthored()  ? ""
               : member.Has(kHidden) ? "  [template only]"
                                     : "  [template]");
}

void PrintType(const Type& type, std::string_view table) {
    const std::string_view scope = type.scope.empty() ? table : type.scope;
    const std::string name = fmt::format("{}{}{}", scope, scope.empty() ? "" : ".", type.name);
    // Object is the base of all, and goes without saying.
    const bool hasBase = type.lineage.size() > 2;
    fmt::print("\n### {}{}\n", name, hasBase ? " : " + type.lineage.rbegin()[1]->name : "");
    if (type.members.empty() && type.enumerators.empty()) return;
    fmt::print("\n```\n");
    for (const auto& [enumerator, value] : type.enumerators)
        fmt::print("{} = {}\n", enumerator, value);
    for (const Member& member : type.members) PrintMember(member, name);
    fmt::print("```\n");
}

void PrintSection(std::string_view title, TypeList types, std::string_view table = "") {
    fmt::print("\n## {}\n", title);
    std::ranges::sort(types, {}, &Type::name);
    for (const Type* type : types) PrintType(*type, table);
}

void PrintReference() {
    RegisterAllTypes();
    TypeList globals;
    for (const std::string_view name : BindCustom::ClassNames()) {
        globals.push_back(FindType(name));
    }
    TypeList engine = EngineTableTypes();
    engine.push_back(&TypeOf<Timer>());
    TypeList others;
    for (const Type* type : RegisteredTypes()) AddReachable(*type, others);
    std::erase_if(others, [&](const Type* type) {
        return std::ranges::count(globals, type) + std::ranges::count(engine, type) > 0;
    });

    fmt::print("{}", kIntroduction);
    PrintSection("Functions", {&TypeOf<EngineFunctions>()});
    PrintSection("Value types", ValueTypes());
    PrintSection("The framework's classes", globals);
    PrintSection("The engine's classes", engine, Vm::kEngineTable);
    PrintSection("Classes that only content names, or that other classes hand out", others);
}

}  // namespace
}  // namespace tarvo

int main() { tarvo::PrintReference(); }

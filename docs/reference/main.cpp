// Prints docs/script-reference.md, from the same class descriptions that the scripts are bound by.

#include <fmt/core.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/reflect/class.h"
#include "engine/reflect/reachable.h"
#include "engine/script/engine_functions.h"
#include "engine/script/timer.h"
#include "engine/script/value_types.h"
#include "framework/app/all_types.h"
#include "framework/app/bind_custom.h"

namespace tarvo {
namespace {

// Written by hand, unlike the rest of the output: the marks in its table have to match those that
// Signatures prints.
constexpr std::string_view kIntroduction = R"(# Script reference

Generated from the class descriptions by `./dev reference`. Each class has a line on what it is
for, and each member a line on what it means. A callback's line says when it runs and what it
receives.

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
methods, and those in lower case as properties: `a:Dot(b)`, `v.magnitude`. Where a number is asked
for, a string that Lua reads as one serves too, as it does for Lua's own functions.
)";

// Members that scripts and content cannot see go without saying.
bool IsShown(const Member& member) { return !member.Has(kHidden) || member.IsAuthored(); }

// Gives a member as scripts write it. A static, function or not, follows its class's name and a
// dot; otherwise a function takes a colon and a value a dot. A value shows its type, and a
// function shows all its overloads.
std::string Signatures(const Member& member, const std::string& className) {
    const std::string prefix = member.isStatic ? className + "." : member.IsCallable() ? ":" : ".";
    if (!member.IsCallable()) {
        // An event cannot be assigned either, but it goes unmarked, since the introduction
        // explains how events are used.
        const bool isReadOnly = !member.IsAssignable() && member.role != Member::Role::Event;
        return fmt::format("`{}{}: {}`{}{}", prefix, member.name, member.get.result->FullName(),
                           isReadOnly ? " [read-only]" : "",
                           !member.IsAuthored()  ? ""
                           : member.Has(kHidden) ? " [template only]"
                                                 : " [template]");
    }
    // Overloads are joined on one line, each in its own backquotes: two of them give `:A(x)` or
    // `:A(y)`. A constructor is written as a call of the class itself, with its parameters only.
    std::string forms;
    for (const Function& overload : member.overloads) {
        forms += forms.empty() ? "`" : " or `";
        forms += member.role == Member::Role::Constructor
                     ? className + overload.ParameterList()
                     : prefix + member.name + overload.Signature();
        forms += "`";
    }
    return forms;
}

void PrintType(const Type& type, std::string_view table) {
    // A type's own scope wins over the section's table. With table "A" and no scope, type "B" is
    // headed "A.B"; with neither, just "B".
    const std::string_view scope = type.scope.empty() ? table : type.scope;
    const std::string name = fmt::format("{}{}{}", scope, scope.empty() ? "" : ".", type.name);
    // Object is the base of all, and goes without saying.
    const bool hasBase = type.lineage.size() > 2;
    // The last entry of the lineage is the type itself and the one before it is its base. Object,
    // Base, Type prints " : Base", while Object, Type prints no base at all.
    fmt::print("\n### {}{}\n", name, hasBase ? " : " + type.lineage.rbegin()[1]->name : "");
    if (type.summary) fmt::print("\n{}\n", type.summary);
    if (!type.enumerators.empty()) {
        std::string values;
        for (const auto& [enumerator, value] : type.enumerators)
            values += fmt::format("{}`{} = {}`", values.empty() ? "" : ", ", enumerator, value);
        fmt::print("\n{}\n", values);
    }
    bool first = true;
    for (const Member& member : type.members) {
        if (!IsShown(member)) continue;
        // Only the first member shown gets a blank line before it, which sets the list apart from
        // the text above. Hidden members are skipped before this, so they cannot use it up.
        fmt::print("{}- {}: {}\n", std::exchange(first, false) ? "\n" : "",
                   Signatures(member, name), member.meaning ? member.meaning : "");
    }
}

// The list is taken by value, so sorting it by name leaves the caller's order as it was. The order
// of registration therefore does not show in the output.
void PrintSection(std::string_view title, TypeList types, std::string_view table = "") {
    fmt::print("\n## {}\n", title);
    std::ranges::sort(types, {}, &Type::name);
    for (const Type* type : types) PrintType(*type, table);
}

struct Sections {
    TypeList globals, engine, others;
};

Sections Gather() {
    // Has to come first: the lookup by name and the walk over the registered types below both
    // depend on it.
    RegisterAllTypes();
    Sections sections;
    for (const std::string_view name : BindCustom::ClassNames()) {
        // PrintSection and PrintMissing dereference these pointers without a test, so every name
        // listed by BindCustom must belong to a registered type.
        sections.globals.push_back(FindType(name));
    }
    sections.engine = EngineTableTypes();
    sections.engine.push_back(&TypeOf<Timer>());
    for (const Type* type : RegisteredTypes()) AddReachable(*type, sections.others);
    // The walk also reaches classes that the two lists above already hold. They are dropped here,
    // so that none of them is printed again among the others.
    std::erase_if(sections.others, [&](const Type* type) {
        return std::ranges::count(sections.globals, type) +
                   std::ranges::count(sections.engine, type) >
               0;
    });
    return sections;
}

void PrintReference() {
    const Sections sections = Gather();
    fmt::print("{}", kIntroduction);
    PrintSection("Functions", {&TypeOf<EngineFunctions>()});
    PrintSection("Value types", ValueTypes());
    PrintSection("The framework's classes", sections.globals);
    // The table's name is passed so that classes without a scope of their own are headed by the
    // way scripts reach them.
    PrintSection("The engine's classes", sections.engine, Vm::kEngineTable);
    PrintSection("Classes that only content names, or that other classes hand out",
                 sections.others);
}

// Lists the classes and members that the reference would show without a meaning.
int PrintMissing() {
    // Starts from the same sections and uses the same IsShown filter as the reference, so a member
    // hidden there is not reported here.
    const Sections sections = Gather();
    TypeList all = ValueTypes();
    all.push_back(&TypeOf<EngineFunctions>());
    for (const TypeList* list : {&sections.globals, &sections.engine, &sections.others})
        all.insert(all.end(), list->begin(), list->end());
    int missing = 0;
    for (const Type* type : all) {
        // A null text and an empty one both count as missing. A class without a summary is printed
        // by its name alone, and its members are still checked.
        if (!type->summary || !*type->summary) {
            fmt::print("{}\n", type->name);
            ++missing;
        }
        for (const Member& member : type->members) {
            if (IsShown(member) && (!member.meaning || !*member.meaning)) {
                fmt::print("{}.{}\n", type->name, member.name);
                ++missing;
            }
        }
    }
    // The status is 1 when anything was listed, so a script can use this as a check.
    return missing == 0 ? 0 : 1;
}

}  // namespace
}  // namespace tarvo

int main(int argc, char** argv) {
    // Any other arguments are ignored and the reference is printed.
    if (argc == 2 && std::string_view(argv[1]) == "--missing") return tarvo::PrintMissing();
    tarvo::PrintReference();
}

/*
 * Captures a call stack cheaply and names its frames later, using libbacktrace. Here stores only
 * program counters; ToString looks each one up, first in the debug information, then in the symbol
 * table, and at last falls back on the bare address. Both share the one state that State makes,
 * created for use by several threads.
 */
#include "engine/base/native_stack.h"

#include <backtrace.h>
#include <cxxabi.h>
#include <fmt/core.h>

#include <cstdlib>
#include <memory>

namespace tarvo::engine {
namespace {

constexpr int kDeepest = 64;

// Made once: it reads the program's own file, and lives as long as the process.
backtrace_state* State() {
    static backtrace_state* const state = backtrace_create_state(nullptr, 1, nullptr, nullptr);
    return state;
}

std::string Demangled(const char* name) {
    if (!name) return "?";
    int status = 0;
    // The demangler allocates with malloc, hence std::free. A name that is not mangled, such as
    // "main", fails with a nonzero status and is returned as it is.
    const std::unique_ptr<char, decltype(&std::free)> plain(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && plain ? plain.get() : name;
}

struct Frame {
    std::string function;
    std::string place;
};

}  // namespace

NativeStack NativeStack::Here(int skip) {
    NativeStack stack;
    stack.frames_.reserve(kDeepest);
    backtrace_simple(
        State(), skip + 1,
        [](void* data, std::uintptr_t pc) {
            auto& frames = *static_cast<std::vector<std::uintptr_t>*>(data);
            frames.push_back(pc);
            // A nonzero result ends the walk, so it stops once the 64th frame is stored.
            return frames.size() < kDeepest ? 0 : 1;
        },
        [](void*, const char*, int) {}, &stack.frames_);
    return stack;
}

std::string NativeStack::ToString() const {
    std::string text;
    for (const std::uintptr_t pc : frames_) {
        Frame frame;
        backtrace_pcinfo(
            State(), pc,
            [](void* data, std::uintptr_t, const char* file, int line, const char* function) {
                auto& found = *static_cast<Frame*>(data);
                // One address can be reported several times when calls were inlined there. The
                // first name found is kept, which is the innermost function.
                if (function && found.function.empty()) found.function = Demangled(function);
                if (file && found.place.empty()) found.place = fmt::format("{}:{}", file, line);
                return 0;
            },
            [](void*, const char*, int) {}, &frame);
        if (frame.function.empty()) {
            backtrace_syminfo(
                State(), pc,
                [](void* data, std::uintptr_t, const char* symbol, std::uintptr_t, std::uintptr_t) {
                    if (symbol) static_cast<Frame*>(data)->function = Demangled(symbol);
                },
                [](void*, const char*, int) {}, &frame);
        }
        // A program counter of 4198400 without any name is written as 0x401000.
        if (frame.function.empty()) frame.function = fmt::format("0x{:x}", pc);
        text += frame.function;
        if (!frame.place.empty()) text += " (at " + frame.place + ")";
        text += '\n';
    }
    // Drops the newline after the last frame; an empty stack has none to drop.
    if (!text.empty()) text.pop_back();
    return text;
}

}  // namespace tarvo::engine

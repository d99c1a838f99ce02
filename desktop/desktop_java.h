// The Java classes of a phone, as far as a desktop can be them. What it can do it does; for the
// rest it says in the log what a phone would have done, and answers as one would that has nothing.
#pragma once

#include <atomic>
#include <map>
#include <thread>

#include "engine/ports/java.h"
#include "framework/core/prelude.h"

namespace tarvo {

class DesktopJava final : public Java {
public:
    using Arguments = std::span<const JavaValue>;
    using Methods = std::map<std::string, Callback<JavaValue(Arguments)>>;

    DesktopJava();

    void AddClass(const std::string& name, Methods methods) { classes_[name] = std::move(methods); }
    std::unique_ptr<JavaClass> OpenClass(const std::string& name) override;

    // A method that only logs its call, and gives `result`.
    static Methods::value_type StandIn(const std::string& method, JavaValue result = {});

private:
    void PlayMovie(Arguments arguments);

    std::map<std::string, Methods> classes_;
    std::atomic<bool> moviePlaying_ = false;
    std::jthread movie_;
};

}  // namespace tarvo

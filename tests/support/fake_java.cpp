/*
 * Hands out class objects that write each static call as text into the FakeJava that opened them,
 * then throw or answer as it was told. They hold a reference to it, so it must outlive them.
 */
#include "tests/support/fake_java.h"

#include <fmt/format.h>

namespace tarvo {
namespace {

class FakeClass final : public JavaClass {
public:
    // Raised here and lowered in the destructor, so openHandles is the number of class objects
    // still alive.
    explicit FakeClass(FakeJava& java) : java_(java) { ++java_.openHandles; }
    ~FakeClass() override { --java_.openHandles; }

    JavaValue CallStatic(const std::string& method, std::span<const JavaValue> arguments) override {
        std::vector<std::string> shown;
        for (const JavaValue& argument : arguments) {
            shown.push_back(
                std::visit([this](const auto& value) { return Show(value); }, argument));
        }
        java_.calls.push_back(fmt::format("{}({})", method, fmt::join(shown, ", ")));
        // Comes after the recording, so a call that throws is listed too.
        if (method == java_.throwing) throw Error("a Java exception");
        return java_.results[method];
    }

private:
    std::string Show(std::monostate) { return "null"; }
    std::string Show(const JavaListener& listener) {
        // Keeps the listener for the test to call later, and shows it by its interface name.
        return (java_.lastListener = listener).interfaceName;
    }
    std::string Show(const auto& value) { return fmt::to_string(value); }

    FakeJava& java_;
};

}  // namespace

std::unique_ptr<JavaClass> FakeJava::OpenClass(const std::string& name) {
    lastClass = name;
    return std::make_unique<FakeClass>(*this);
}

}  // namespace tarvo

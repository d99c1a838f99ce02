/*
 * Changes one environment variable on construction and puts the earlier state back on destruction.
 */
#include "tests/support/environment.h"

#include <cstdlib>
#include <ctime>
#include <utility>

namespace tarvo {

ScopedVariable::ScopedVariable(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
    // Copied before Set, as setenv may overwrite what getenv points to. A variable that was not
    // set leaves kept_ empty, so the destructor unsets it again.
    if (const char* const kept = std::getenv(name_.c_str())) kept_ = kept;
    Set(name_, value);
}

ScopedVariable::~ScopedVariable() { Set(name_, kept_); }

void ScopedVariable::Set(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
    if (name == "TZ") tzset();
}

}  // namespace tarvo

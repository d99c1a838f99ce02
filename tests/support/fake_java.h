// A Java layer that records what it is asked, and answers what a test has told it to.
#pragma once

#include <map>

#include "engine/ports/java.h"
#include "framework/core/prelude.h"

namespace tarvo {

// `FakeJava& java = Java::Install<FakeJava>();`
class FakeJava final : public Java {
public:
    std::unique_ptr<JavaClass> OpenClass(const std::string& name) override;

    // As "method(argument, argument)".
    std::vector<std::string> calls;
    std::string lastClass;
    JavaListener lastListener;
    int openHandles = 0;

    // By method. Any other gives null, and the one named `throwing` throws.
    std::map<std::string, JavaValue> results;
    std::string throwing;
};

}  // namespace tarvo

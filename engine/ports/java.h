// The phone's Java layer: calls of static methods. Java calls back through listeners, or by sending
// a message to a scene object (Scene::SendMessage, on the main thread).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "engine/base/callback.h"
#include "engine/ports/port.h"

namespace tarvo::engine {

// An object that implements a Java interface whose one method takes a string. Java calls it on a
// thread of its own.
struct JavaListener {
    std::string interfaceName;
    Action<const std::string&> callback;
};

// The first alternative is Java's null, and what a void method gives.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::string, JavaListener>;

// An open handle of a Java class; destroying it releases the handle.
class JavaClass {
public:
    virtual ~JavaClass() = default;

    // A Java exception is an Error.
    virtual JavaValue CallStatic(const std::string& method,
                                 std::span<const JavaValue> arguments) = 0;
};

class Java : public Port<Java> {
public:
    static constexpr const char* kName = "Java layer";

    // An Error if there is no such class.
    virtual std::unique_ptr<JavaClass> OpenClass(const std::string& name) = 0;
};

}  // namespace tarvo::engine

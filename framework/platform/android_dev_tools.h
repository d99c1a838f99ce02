// Calls of static Java methods. Each opens its class and releases it again, however it ends; a Java
// exception reaches the caller as an Error.
#pragma once

#include "engine/ports/java.h"
#include "framework/core/prelude.h"

namespace tarvo {

struct AndroidDevTools {
    // What a Java method of the result type String gives; it may be null.
    using Text = std::optional<std::string>;

    static JavaValue CallJavaStatic(const std::string& clz_JavaClazz, const std::string& method,
                                    const std::vector<JavaValue>& args = {}) {
        return Java::Get().OpenClass(clz_JavaClazz)->CallStatic(method, args);
    }

    // T is bool, std::int32_t or Text.
    template <class T>
    static T CallJavaStatic(const std::string& clz_JavaClazz, const std::string& method,
                            const std::vector<JavaValue>& args = {}) {
        using Held = std::conditional_t<std::is_same_v<T, Text>, std::string, T>;
        const JavaValue result = CallJavaStatic(clz_JavaClazz, method, args);
        if (const Held* held = std::get_if<Held>(&result)) return *held;
        if (std::is_same_v<T, Text> && std::holds_alternative<std::monostate>(result)) return T();
        throw Error(clz_JavaClazz + "." + method + " gave a result of the wrong type");
    }
};

}  // namespace tarvo

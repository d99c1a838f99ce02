// The SDK that records every exception which the engine catches as a non-fatal report.
#pragma once

#include "engine/base/log.h"
#include "engine/ports/port.h"

namespace tarvo::engine {

// An exception that brings a stack text for its report.
class TracedError : public Error {
public:
    TracedError(const std::string& message, std::string stack)
        : Error(message), stack_(std::move(stack)) {}

    std::string Message() const { return what(); }
    const std::string& StackTrace() const { return stack_; }

private:
    std::string stack_;
};

class CrashReporter : public Port<CrashReporter> {
public:
    static constexpr const char* kName = "crash reporter";

    ~CrashReporter() override { Log::RemoveListener(listener_); }

    void EnableCollection();

protected:
    virtual void StartCollecting() = 0;
    // On the thread that caught the exception.
    virtual void Record(std::string_view message, std::string_view stack) = 0;

private:
    ListenerId listener_ = 0;
};

}  // namespace tarvo::engine

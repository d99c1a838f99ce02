#include "engine/ports/crash_reporter.h"

namespace tarvo::engine {
namespace {

// An exception is logged from the handler that caught it, so a log listener can still look at it.
std::string StackOfCaughtException() {
    try {
        if (std::current_exception()) throw;
    } catch (const TracedError& traced) {
        return traced.StackTrace();
    } catch (const std::exception&) {
    }
    return "";
}

}  // namespace

void CrashReporter::EnableCollection() {
    if (listener_) return;
    StartCollecting();
    listener_ = Log::AddListener([this](const LogEntry& entry) {
        if (entry.type == LogType::Exception) Record(entry.text, StackOfCaughtException());
    });
}

}  // namespace tarvo::engine

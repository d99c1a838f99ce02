// The phone's local notifications.
#pragma once

#include <chrono>
#include <optional>

#include "engine/ports/port.h"

namespace tarvo::engine {

struct NotificationChannel {
    std::string id;
    std::string name;
    // On the platform's scale.
    int importance = 0;
    std::string description;
};

struct Notification {
    std::string title;
    std::string text;
    // Whole seconds since the Unix epoch, in UTC: a local wall-clock time must be converted first.
    std::chrono::sys_seconds fireTime;
    // Empty is not the same as an interval of 0 seconds, so test for a value before reading it.
    std::optional<std::chrono::seconds> repeatInterval;
};

// Unknown is 0, so a value-initialized status reads as Unknown.
enum class NotificationStatus { Unknown, Scheduled, Delivered };

class Notifications : public Port<Notifications> {
public:
    static constexpr const char* kName = "local notifications";

    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Gives the notification's id.
    virtual int Send(const Notification& notification, const std::string& channelId) = 0;
    // Takes the id that Send returned.
    virtual NotificationStatus StatusOf(int id) = 0;

    virtual void CancelDisplayed() = 0;
    virtual void CancelAll() = 0;
    virtual void CancelScheduled() = 0;
};

}  // namespace tarvo::engine

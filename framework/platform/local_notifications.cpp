#include "framework/platform/local_notifications.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/ports/notifications.h"
#include "engine/reflect/class.h"
#include "engine/scene/app.h"
#include "engine/script/engine_functions.h"

namespace tarvo {

template <>
struct engine::Convert<std::tm> {
    using Table = std::map<std::string, Value>;

    struct Field {
        const char* name;
        int std::tm::*member;
        // What the script's number is above the C library's.
        int bias;
        bool isRequired;
    };
    static constexpr Field kFields[] = {
        {"year", &std::tm::tm_year, 1900, true}, {"month", &std::tm::tm_mon, 1, true},
        {"day", &std::tm::tm_mday, 0, true},     {"hour", &std::tm::tm_hour, 0, false},
        {"min", &std::tm::tm_min, 0, false},     {"sec", &std::tm::tm_sec, 0, false}};

    static constexpr Shape shape = Convert<Table>::shape;

    static Value To(const std::tm& time) {
        Table table{{"isdst", time.tm_isdst > 0}};
        for (const Field& field : kFields) table[field.name] = time.*field.member + field.bias;
        return ToValue(table);
    }

    static std::tm From(const Value& value) {
        constexpr double kLargest = 1e9;
        Table table = Convert<Table>::From(value);
        std::tm time{};
        time.tm_isdst = table["isdst"].IsNil() ? -1 : table["isdst"].AsBool();
        for (const Field& field : kFields) {
            const Value& given = table[field.name];
            if (given.IsNil() && !field.isRequired) continue;
            if (given.IsNil() || !(std::abs(given.AsNumber()) < kLargest)) {
                throw Error(fmt::format("the date has no usable '{}'", field.name));
            }
            time.*field.member = static_cast<int>(given.AsNumber()) - field.bias;
        }
        return time;
    }
};

namespace {

using V2 = KorvaneSDK_LocalNotificationV2;

const char* NameOf(NotificationStatus status) {
    constexpr const char* kNames[] = {"Unknown", "Scheduled", "Delivered"};
    return kNames[static_cast<int>(status)];
}

}  // namespace

void V2::Describe(Class<V2>& c) {
    DescribeSingleton(c)
        .Summary(
            "The phone's local notifications, on one channel named after the app; a date is a "
            "table of local time like os.date(\"*t\"): year, month (1-12), day, and optional "
            "hour, min, sec and isdst.")
        .Field("channelID", &channelID,
               "the channel that notifications go to: \"default\" until "
               "RegisterNotificationChannel")
        .Static("RegisterNotificationChannel", &RegisterNotificationChannel,
                "makes the app's channel, named after its identifier with \"_\" for \".\", of "
                "high importance, and sends later notifications to it")
        .Static("CleanNotification", &CleanNotification,
                "removes the notifications shown and cancels those scheduled")
        .Static("RealNotificationMessage", &RealNotificationMessage,
                "schedules a notification (identifier, content, date, repeat) titled with the "
                "app's name, daily when repeat is true; a date in the past is skipped, and "
                "identifier only goes to the log")
        .Static("NotificationMessage", &NotificationMessage,
                "as RealNotificationMessage, with the time given in Unix seconds (identifier, "
                "message, timestamp, isRepeatDay)")
        .Static("GetTime", &GetTime, "the local date of a time in Unix seconds")
        .Static("ConvertDateTimeInt", &ConvertDateTimeInt,
                "the time in Unix seconds of a local date; an error beyond 32 bits")
        .Static(
            "CheckNotificationAuthorization",
            [](Action<bool>) { return std::make_shared<Wait>(0.0); },
            "gives a wait of 0 seconds to yield on; the callback, which would be told whether "
            "notifications are allowed, is never called on this platform");
}

void V2::RegisterNotificationChannel() {
    constexpr int kHighImportance = 4;
    channelID = App::identifier;
    std::ranges::replace(channelID, '.', '_');
    Notifications::Get().RegisterChannel(
        {channelID, channelID, kHighImportance, "Generic notifications"});
}

void V2::CleanNotification() {
    Notifications& notifications = Notifications::Get();
    notifications.CancelDisplayed();
    notifications.CancelAll();
    notifications.CancelScheduled();
}

void V2::RealNotificationMessage(Text identifier, Text content, std::tm date, bool repeat) {
    using namespace std::chrono;
    Log::Message(fmt::format("RealNotificationMessage {} {}", identifier, content));
    Notification notification{App::name, content, sys_seconds(seconds(std::mktime(&date)))};
    if (notification.fireTime < floor<seconds>(system_clock::now())) return;
    if (repeat) notification.repeatInterval = days(1);
    Notifications& notifications = Notifications::Get();
    Log::Message(NameOf(notifications.StatusOf(notifications.Send(notification, channelID))));
}

void V2::NotificationMessage(Text identifier, Text message, int timestamp, bool isRepeatDay) {
    RealNotificationMessage(identifier, message, GetTime(timestamp), isRepeatDay);
}

std::tm V2::GetTime(int timeStamp) {
    const std::time_t instant = timeStamp;
    std::tm local{};
    tzset();
    localtime_r(&instant, &local);
    return local;
}

int V2::ConvertDateTimeInt(std::tm time) {
    const std::time_t instant = std::mktime(&time);
    if (!std::in_range<int>(instant)) throw Error("the date does not fit in a 32-bit time stamp");
    return static_cast<int>(instant);
}

Routine V2::CheckNotificationAuthorization(Action<bool>) { co_await NextFrame{}; }

void KorvaneSDK_LocalNotification::Describe(Class<KorvaneSDK_LocalNotification>& c) {
    DescribeSingleton(c)
        .Summary(
            "What older scripts call for notifications: the date conversions of "
            "KorvaneSDK_LocalNotificationV2, and notification operations that do nothing.")
        .Static(
            "CleanNotification", [] {}, "does nothing")
        .Static(
            "NotificationMessage", [](std::string_view, int, bool) {},
            "does nothing, given (message, Unix seconds or a date, isRepeatDay)")
        .Static("NotificationMessage", [](std::string_view, std::tm, bool) {})
        .Static("GetTime", &V2::GetTime, "the local date of a time in Unix seconds")
        .Static("ConvertDateTimeInt", &V2::ConvertDateTimeInt,
                "the time in Unix seconds of a local date; an error beyond 32 bits");
}

}  // namespace tarvo

// The phone's local notifications. A date-time is local wall-clock time; scripts see it as the
// table of `os.date("*t")`, with `year`, `month`, `day`, `hour`, `min`, `sec` and `isdst`.
#pragma once

#include <ctime>

#include "framework/platform/sdk_wrapper.h"

namespace tarvo {

class KorvaneSDK_LocalNotificationV2 final
    : public SdkWrapper<KorvaneSDK_LocalNotificationV2, Lives::UntilRestart> {
public:
    using Text = const std::string&;

    static void Describe(Class<KorvaneSDK_LocalNotificationV2>& c);

    static inline std::string receiver = "SDK_LocalNotificationV2";
    static inline std::string channelID = "default";

    static void RegisterNotificationChannel();
    static void CleanNotification();

    // A time in the past is skipped. `identifier` is for the log only.
    static void RealNotificationMessage(Text identifier, Text content, std::tm date, bool repeat);
    static void NotificationMessage(Text identifier, Text message, int timestamp, bool isRepeatDay);

    // Between Unix seconds and local time, by the zone's offset at that instant.
    static std::tm GetTime(int timeStamp);
    static int ConvertDateTimeInt(std::tm time);

    // Takes a frame. This platform never calls back.
    static Routine CheckNotificationAuthorization(Action<bool> callback);
};

// What older scripts call: the same conversions, and notification operations that do nothing.
class KorvaneSDK_LocalNotification final
    : public SdkWrapper<KorvaneSDK_LocalNotification, Lives::UntilRestart> {
public:
    static void Describe(Class<KorvaneSDK_LocalNotification>& c);

    static inline std::string receiver = "SDK_LocalNotification";
};

}  // namespace tarvo

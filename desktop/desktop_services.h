// Stand-ins for the SDKs that report, sign in and notify. What a phone would send goes to the log.
#pragma once

#include <map>

#include "desktop/desktop_java.h"
#include "engine/ports/analytics.h"
#include "engine/ports/attribution.h"
#include "engine/ports/crash_agent_sdk.h"
#include "engine/ports/crash_reporter.h"
#include "engine/ports/notifications.h"
#include "engine/ports/social_login.h"

namespace tarvo {

class DesktopAnalytics final : public Analytics {
public:
    void LogEvent(const std::string& name,
                  const std::vector<AnalyticsParameter>& parameters) override;
};

class DesktopCrashReporter final : public CrashReporter {
    void StartCollecting() override;
    void Record(std::string_view message, std::string_view stack) override;
};

class DesktopAttribution final : public Attribution {
public:
    void Start(SceneObject& host, const AttributionConfig& config) override;
    void Track(const AttributionEvent& event) override;
};

// Keeps what it is told about the app and the user, and adds it to each report.
class DesktopCrashAgent final : public CrashAgentSdk {
public:
    void SetDebugMode(bool) override {}
    void ConfigureDefaults(Text channel, Text version, Text user, int delay) override;
    void Start(Text appId) override;
    void SetExtrasProvider(Callback<Extras()> provider) override { extras_ = std::move(provider); }
    void LogInfo(Text line) override;
    void SetAppChannel(Text channel) override { facts_["channel"] = channel; }
    void SetUserId(Text userId) override { facts_["user"] = userId; }
    void SetDeviceModel(Text model) override { facts_["model"] = model; }
    void SetDeviceId(Text deviceId) override { facts_["device"] = deviceId; }
    void SetScene(int scene) override { facts_["scene"] = std::to_string(scene); }
    void AddSceneData(Text key, Text value) override { facts_["scene." + key] = value; }
    void ReportException(Text name, Text message, Text stackTrace) override;
    void TestJavaCrash() override { ReportException("Java crash", "a test; the app goes on", ""); }
    void TestNativeCrash() override {
        ReportException("native crash", "a test; the app goes on", "");
    }

private:
    Extras facts_;
    Callback<Extras()> extras_;
};

// Signs a made-up user in, a frame after it is asked to.
class DesktopSocialLogin final : public SocialLogin {
public:
    void Initialize(Action<> initialized, Action<bool> gameShown) override;
    bool IsInitialized() override { return isInitialized_; }
    void LogIn(const std::vector<std::string>& readPermissions, Answer answer) override;
    void LogOut() override { isLoggedIn_ = false; }
    bool IsLoggedIn() override { return isLoggedIn_; }
    std::optional<std::string> TokenUserId() override;
    void SetAdvertiserTrackingEnabled(bool) override {}

private:
    bool isInitialized_ = false;
    bool isLoggedIn_ = false;
};

// Keeps the schedule, and shows nothing.
class DesktopNotifications final : public Notifications {
public:
    void RegisterChannel(const NotificationChannel& channel) override;
    int Send(const Notification& notification, const std::string& channelId) override;
    NotificationStatus StatusOf(int id) override;
    void CancelDisplayed() override { Cancel(NotificationStatus::Delivered); }
    void CancelAll() override { sent_.clear(); }
    void CancelScheduled() override { Cancel(NotificationStatus::Scheduled); }

private:
    void Cancel(NotificationStatus status);

    std::map<int, Notification> sent_;
    int lastId_ = 0;
};

// The Java class of the Google Play plugin: it too signs a made-up user in.
void AddGooglePlayPlugin(DesktopJava& java);

}  // namespace tarvo

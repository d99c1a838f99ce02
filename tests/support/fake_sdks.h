// SDKs that record what they are asked, a line for each call, and answer only when a test makes
// them: `auto& ads = AdSdk::Install<FakeAds>();`
#pragma once

#include <fmt/format.h>

#include <mutex>

#include "engine/ports/ad_sdk.h"
#include "engine/ports/analytics.h"
#include "engine/ports/attribution.h"
#include "engine/ports/crash_agent_sdk.h"
#include "engine/ports/crash_reporter.h"
#include "engine/ports/notifications.h"
#include "engine/ports/social_login.h"
#include "framework/core/prelude.h"

namespace tarvo {

// Gathers the calls of a fake as lines of text. The mutex lets code under test note calls from one
// thread while the test takes them on another. Taking empties the list, so each check sees only
// what is new.
class CallRecorder {
public:
    // Those since the last time, as "Name argument argument".
    std::vector<std::string> TakeCalls() {
        const std::lock_guard lock(mutex_);
        return std::exchange(calls_, {});
    }

protected:
    // Appends each argument after a space, in order: Note("Load", 1, "x") gives "Load 1 x", and a
    // call without arguments stays a bare name. The line is finished before the lock is taken, so
    // the mutex covers only the push.
    template <class... Args>
    void Note(std::string call, const Args&... args) {
        ((call += fmt::format(" {}", args)), ...);
        const std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }

private:
    std::mutex mutex_;
    std::vector<std::string> calls_;
};

struct FakeAds final : AdSdk, CallRecorder {
    using Text = const std::string&;

    // A bool is written as a word: "Verbose true".
    void SetVerboseLogging(bool verbose) override { Note("Verbose", verbose); }
    // Adds no line. The callback waits in `initialized` until the test calls it, so a test can
    // also look at the time before the SDK is ready.
    void Initialize(Action<> done) override { initialized = std::move(done); }
    // The test sends ad events through `raise`. A second listener takes the place of the first.
    void SetListener(Action<const AdEvent&> listener) override { raise = std::move(listener); }
    void ShowMediationDebugger() override { Note("Debugger"); }
    // The answer shows that both arguments arrived: key "a" with fallback "b" gives "a|b".
    std::string RemoteVariable(Text key, Text fallback) override { return key + "|" + fallback; }
    // The format appears as the number of its enum value.
    void Load(AdFormat format, Text id) override { Note("Load", static_cast<int>(format), id); }
    void Show(AdFormat format, Text id) override { Note("Show", static_cast<int>(format), id); }

    Action<> initialized;
    Action<const AdEvent&> raise;
};

// Keeps the events as values, not lines, so that tests can compare the parameters with their
// types. It has no lock, so events must not be logged on one thread while another logs or reads
// them.
struct FakeAnalytics final : Analytics {
    using Parameters = std::vector<AnalyticsParameter>;

    void LogEvent(const std::string& name, const Parameters& parameters) override {
        events.emplace_back(name, parameters);
    }

    std::vector<std::pair<std::string, Parameters>> events;
};

struct FakeCrashReporter final : CrashReporter, CallRecorder {
    void StartCollecting() override { Note("Start"); }
    // The bar marks where the message ends, since both texts may hold spaces.
    void Record(std::string_view message, std::string_view stack) override {
        Note(fmt::format("{}|{}", message, stack));
    }
};

struct FakeAttribution final : Attribution, CallRecorder {
    void Start(SceneObject& host, const AttributionConfig& config) override {
        Note("Start", host.Name(), config.appToken, config.isProduction);
    }
    // One event can give several lines: its token, then a "+" line for the revenue if it has any,
    // then one for each partner parameter. Token "abc" with the parameter a = b and no revenue
    // gives "Track abc" and "+ a b".
    void Track(const AttributionEvent& event) override {
        Note("Track", event.token);
        if (const auto& paid = event.revenue)
            Note("+", paid->amount, paid->currency, paid->transactionId);
        for (const auto& [name, value] : event.partnerParameters) Note("+", name, value);
    }
};

struct FakeCrashAgent final : CrashAgentSdk, CallRecorder {
    void SetDebugMode(bool enabled) override { Note("Debug", enabled); }
    void ConfigureDefaults(Text channel, Text version, Text user, int delay) override {
        Note("Defaults", channel, version, user, delay);
    }
    void Start(Text appId) override { Note("Start", appId); }
    // The provider is kept, not called; a test calls `extras` to see what it gives.
    void SetExtrasProvider(Callback<Extras()> provider) override { extras = std::move(provider); }
    void LogInfo(Text line) override { Note("Info", line); }
    void SetAppChannel(Text channel) override { Note("Channel", channel); }
    void SetUserId(Text userId) override { Note("User", userId); }
    void SetDeviceModel(Text model) override { Note("Model", model); }
    void SetDeviceId(Text deviceId) override { Note("Device", deviceId); }
    void SetScene(int scene) override { Note("Scene", scene); }
    void AddSceneData(Text key, Text value) override { Note("Data", key, value); }
    void ReportException(Text a, Text b, Text c) override { Note("Report", a, b, c); }
    void TestJavaCrash() override { Note("JavaCrash"); }
    void TestNativeCrash() override { Note("NativeCrash"); }

    Callback<Extras()> extras;
};

struct FakeSocialLogin final : SocialLogin, CallRecorder {
    // Calls back before it returns, so the caller must be ready for that by the time it calls. The
    // second callback is dropped.
    void Initialize(Action<> initialized, Action<bool>) override { initialized(); }
    bool IsInitialized() override { return true; }
    // Permissions "a" and "b" give "LogIn a b". Nothing is answered until the test calls `answer`,
    // and isLoggedIn stays as it was unless the test sets it.
    void LogIn(const std::vector<std::string>& permissions, Answer given) override {
        Note(fmt::format("LogIn {}", fmt::join(permissions, " ")));
        answer = std::move(given);
    }
    void LogOut() override { isLoggedIn = false; }
    bool IsLoggedIn() override { return isLoggedIn; }
    std::optional<std::string> TokenUserId() override { return "42"; }
    void SetAdvertiserTrackingEnabled(bool enabled) override { Note("Tracking", enabled); }

    Answer answer;
    bool isLoggedIn = true;
};

struct FakeNotifications final : Notifications, CallRecorder {
    void RegisterChannel(const NotificationChannel& c) override {
        Note("Channel", c.id, c.name, c.importance, c.description);
    }
    int Send(const Notification& n, const std::string& channelId) override {
        // The fire time is written as a count of its clock's ticks since the epoch, and the
        // interval as a count of its own unit, with 0 for a notification that does not repeat.
        Note("Send", channelId, n.title, n.text, n.fireTime.time_since_epoch().count(),
             n.repeatInterval ? n.repeatInterval->count() : 0);
        // Every notification gets the same id, and StatusOf ignores the id it is given.
        return 1;
    }
    NotificationStatus StatusOf(int) override { return NotificationStatus::Scheduled; }
    void CancelDisplayed() override { Note("CancelDisplayed"); }
    void CancelAll() override { Note("CancelAll"); }
    void CancelScheduled() override { Note("CancelScheduled"); }
};

}  // namespace tarvo

#include "desktop/desktop_services.h"

#include <fmt/format.h>

#include "framework/platform/main_task_dispatcher.h"

namespace tarvo {
namespace {

// Shared by the social login and Google Play, so both sign in the same user.
constexpr const char* kUserId = "desktop-user";

template <class... Args>
void Say(fmt::format_string<Args...> format, Args&&... args) {
    Log::Message("[stand-in] " + fmt::format(format, std::forward<Args>(args)...));
}

// " name=value name=value"
template <class Pairs>
std::string Listed(const Pairs& pairs) {
    std::string text;
    // Each pair brings its own leading space, so an empty list adds nothing and callers can append
    // the result directly: a=1 and b=2 give " a=1 b=2".
    for (const auto& [name, value] : pairs) text += fmt::format(" {}={}", name, value);
    return text;
}

}  // namespace

void DesktopAnalytics::LogEvent(const std::string& name,
                                const std::vector<AnalyticsParameter>& parameters) {
    std::vector<std::pair<std::string, std::string>> shown;
    for (const auto& [key, value] : parameters) {
        // A value is one of several types, so each is turned into text first, to suit Listed.
        shown.emplace_back(key, std::visit([](const auto& v) { return fmt::to_string(v); }, value));
    }
    Say("analytics event {}{}", name, Listed(shown));
}

void DesktopCrashReporter::StartCollecting() { Say("crash reports go to the log"); }

void DesktopCrashReporter::Record(std::string_view message, std::string_view stack) {
    Say("crash report: {}{}", message, stack);
}

void DesktopAttribution::Start(SceneObject&, const AttributionConfig&) {
    Say("attribution events go to the log");
}

void DesktopAttribution::Track(const AttributionEvent& event) {
    const auto& paid = event.revenue;
    Say("attribution event {}{}{}", event.token, Listed(event.partnerParameters),
        paid ? fmt::format(" for {} {} ({})", paid->amount, paid->currency, paid->transactionId)
             : "");
}

// The channel and the user go through their setters, so a later call of either setter replaces
// what is set here. The delay is ignored.
void DesktopCrashAgent::ConfigureDefaults(Text channel, Text version, Text user, int) {
    SetAppChannel(channel);
    SetUserId(user);
    facts_["version"] = version;
}

void DesktopCrashAgent::Start(Text) { Say("the crash agent's reports go to the log"); }

void DesktopCrashAgent::LogInfo(Text line) { Say("crash agent: {}", line); }

void DesktopCrashAgent::ReportException(Text name, Text message, Text stackTrace) {
    // The extras are asked for anew at each report, while the facts are those gathered so far.
    Say("crash agent report: {}: {}{}{} {}", name, message, Listed(facts_), Listed(extras_()),
        stackTrace);
}

// IsInitialized stays false until the posted task runs, and turns true just before the callback.
// The second callback is never called.
void DesktopSocialLogin::Initialize(Action<> initialized, Action<bool>) {
    MainTaskDispatcher::PostTask([this, initialized] {
        isInitialized_ = true;
        initialized();
    });
}

void DesktopSocialLogin::LogIn(const std::vector<std::string>&, Answer answer) {
    Say("the social network signs {} in", kUserId);
    MainTaskDispatcher::PostTask([this, answer] {
        isLoggedIn_ = true;
        // Doubled braces print as single ones, so the raw answer reads {"user_id":"desktop-user"}.
        answer(SocialLoginResult{.raw = fmt::format(R"({{"user_id":"{}"}})", kUserId)});
    });
}

std::optional<std::string> DesktopSocialLogin::TokenUserId() {
    return isLoggedIn_ ? std::optional<std::string>(kUserId) : std::nullopt;
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
    Say("notification channel {}", channel.id);
}

int DesktopNotifications::Send(const Notification& notification, const std::string& channelId) {
    Say("a phone would show \"{}\" on {} at Unix time {}", notification.text, channelId,
        notification.fireTime.time_since_epoch().count());
    // Ids start at 1 and are not used again, even after a cancel, so an old id cannot come to mean
    // a newer notification.
    sent_[++lastId_] = notification;
    return lastId_;
}

NotificationStatus DesktopNotifications::StatusOf(int id) {
    const auto known = sent_.find(id);
    if (known == sent_.end()) return NotificationStatus::Unknown;
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    // A repeating notification is always ahead. Others are compared in whole seconds: one due at
    // 100 is still Scheduled at 100.9, which floors to 100, and Delivered at 101.
    const bool isAhead = known->second.repeatInterval || known->second.fireTime >= now;
    return isAhead ? NotificationStatus::Scheduled : NotificationStatus::Delivered;
}

// Cancelled entries are forgotten, so StatusOf then gives Unknown for them. CancelDisplayed leaves
// repeating ones alone, since they never count as Delivered.
void DesktopNotifications::Cancel(NotificationStatus status) {
    std::erase_if(sent_, [&](const auto& entry) { return StatusOf(entry.first) == status; });
}

void AddGooglePlayPlugin(DesktopJava& java) {
    using Arguments = DesktopJava::Arguments;
    struct Receiver {
        std::string object, method;
    };
    // Shared by the functions below and by tasks still waiting, so it lives as long as the last of
    // them.
    const auto receiver = std::make_shared<Receiver>();
    const auto setReceiver = [receiver](Arguments arguments) {
        if (arguments.size() != 2) throw Error("the Java method does not take these arguments");
        *receiver = {std::get<std::string>(arguments[0]), std::get<std::string>(arguments[1])};
        return JavaValue();
    };
    const auto logIn = [receiver](Arguments) {
        Say("Google Play signs {} in", kUserId);
        MainTaskDispatcher::PostTask([receiver] {
            // The receiver is read when the task runs, so an InitReceiver that comes between the
            // login and the answer decides where the answer goes.
            Scene::SendMessage(receiver->object, receiver->method,
                               fmt::format(R"({{"cmd":"login","user_id":"{}"}})", kUserId));
        });
        return JavaValue();
    };
    java.AddClass("com.korvane.korvane_googleplay.GooglePlayAPI",
                  {{"InitReceiver", setReceiver},
                   {"Login", logIn},
                   {"LoginSilent", logIn},
                   DesktopJava::StandIn("LogOut"),
                   DesktopJava::StandIn("ShowAppReview")});
}

}  // namespace tarvo

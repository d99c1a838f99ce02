#include "framework/platform/analytics_reports.h"

#include <fmt/format.h>

#include <algorithm>
#include <ranges>
#include <thread>

#include "engine/ports/analytics.h"
#include "engine/reflect/class.h"
#include "framework/platform/event_json.h"

namespace tarvo {
namespace {

constexpr std::string_view kTracebackHeading = "stack traceback:";

// "bag.lua:12: in function 'Open'" becomes "Orvex.Stack.$function$_Open_:call() (at bag.lua:12)".
std::optional<std::string> NativeFrame(std::string_view line) {
    constexpr std::string_view kIn = ": in";
    constexpr std::pair<char, char> kReplaced[] = {{' ', '$'}, {'\'', '_'}, {':', '@'}, {'.', '-'}};
    const std::size_t at = line.find(kIn);
    if (at == std::string_view::npos) return std::nullopt;
    std::string function(line.substr(at + kIn.size()));
    for (const auto& [from, to] : kReplaced) std::ranges::replace(function, from, to);
    return fmt::format("Orvex.Stack.{}:call() (at {})", function, line.substr(0, at));
}

std::string StackOf(std::string_view message, std::string_view fallback) {
    const std::size_t heading = message.find(kTracebackHeading);
    if (heading == std::string_view::npos) return std::string(fallback);
    std::string traceback(message.substr(heading));
    std::erase(traceback, '\t');
    std::ranges::replace(traceback, '\r', '\n');
    std::vector<std::string> frames;
    for (const auto line : std::views::split(traceback, '\n')) {
        if (auto frame = NativeFrame({line.begin(), line.end()}))
            frames.push_back(std::move(*frame));
    }
    return fmt::to_string(fmt::join(frames, "\n"));
}

}  // namespace

FirebaseCustomException::FirebaseCustomException(std::string_view message, std::string_view stack)
    : TracedError(std::string(message.substr(0, message.find(kTracebackHeading))),
                  StackOf(message, stack)) {}

void KorvaneSDK_Firebase::Describe(Class<KorvaneSDK_Firebase>& c) {
    using Self = KorvaneSDK_Firebase;
    DescribeSingleton(c)
        .Summary(
            "Analytics events, and crash reports made of the log's error lines: one a frame, "
            "with a script traceback turned into stack frames.")
        .Method("Init", &Self::Init,
                "turns crash collection on and starts reporting the main thread's error lines; "
                "start-up calls it once per process, so after a restart a script must call it "
                "again")
        .Method("Report", &Self::Report,
                "logs an analytics event given as a JSON object text: \"cmd\" is its name and "
                "every other entry a parameter, numbers as numbers and the rest as text")
        .Method("ReportPurchase", &Self::ReportPurchase,
                "logs the standard purchase event (transactionId, currency, amount), from the "
                "store \"Google Store\", of quantity 1")
        .Method("ReportIAARevenue", &Self::ReportIAARevenue,
                "logs the standard ad-impression event (platform, network, adFormat, unitName, "
                "currency, revenue)");
}

void KorvaneSDK_Firebase::Init() {
    CrashReporter::Get().EnableCollection();
    if (logListener_) return;
    logListener_ =
        Log::AddListener([this, mainThread = std::this_thread::get_id()](const LogEntry& entry) {
            if (entry.type != LogType::Error || std::this_thread::get_id() != mainThread) return;
            needReported_.emplace_back(entry.text, entry.Stack());
        });
}

void KorvaneSDK_Firebase::OnLateUpdate() {
    if (needReported_.empty()) return;
    const FirebaseCustomException oldest = std::move(needReported_.front());
    needReported_.pop_front();
    throw oldest;
}

void KorvaneSDK_Firebase::Report(Text json) {
    Log::Warning("Firebase Report " + json);
    const Json event = ParseJsonObject(json);
    const auto name = event.find("cmd");
    if (name == event.end() || !name->is_string()) throw Error("the event's \"cmd\" is not text");

    std::vector<AnalyticsParameter> parameters;
    for (const auto& [key, value] : event.items()) {
        if (value.is_number()) {
            parameters.push_back({key, value.get<double>()});
        } else if (key != "cmd") {
            parameters.push_back({key, ParameterText(key, value)});
        }
    }
    Analytics::Get().LogEvent(name->get<std::string>(), parameters);
}

void KorvaneSDK_Firebase::ReportPurchase(Text transactionId, Text currency, double amount) {
    Analytics::Get().LogEvent(Analytics::kPurchase, {{Analytics::kTransactionId, transactionId},
                                                     {Analytics::kAffiliation, "Google Store"},
                                                     {Analytics::kCurrency, currency},
                                                     {Analytics::kValue, amount},
                                                     {Analytics::kQuantity, std::int64_t{1}}});
}

void KorvaneSDK_Firebase::ReportIAARevenue(Text platform, Text network, Text adFormat,
                                           Text unitName, Text currency, double revenue) {
    Analytics::Get().LogEvent(Analytics::kAdImpression, {{Analytics::kAdPlatform, platform},
                                                         {Analytics::kAdSource, network},
                                                         {Analytics::kAdFormat, adFormat},
                                                         {Analytics::kAdUnitName, unitName},
                                                         {Analytics::kCurrency, currency},
                                                         {Analytics::kValue, revenue}});
}

}  // namespace tarvo

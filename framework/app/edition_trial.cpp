#include "framework/app/edition_trial.h"

#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <sstream>

#include "build_settings.h"
#include "engine/base/files.h"
#include "engine/base/threads.h"
#include "engine/scene/app.h"
#include "engine/scene/frame.h"
#include "engine/scene/time.h"
#include "engine/script/interrupt.h"
#include "engine/script/output.h"
#include "framework/assets/asset_bundle_path_define.h"

namespace tarvo {
namespace {

using Edition = EditionTrial::Edition;

// A trial shorter than this, as a test build may ask for, still leaves a launcher this long.
constexpr double kShortestWatch = 3;
// The record is a digest and a count: anything longer is not one.
constexpr std::size_t kRecordBound = 128;

std::string RecordFile() { return AssetBundlePathDefine::deCompressPath() + ".trial"; }

std::string NameOf(const Edition& edition) { return edition.value_or("-"); }

struct Record {
    std::string edition;
    int badStarts = 0;
};

std::optional<Record> ReadRecord() {
    if (!FileExists(RecordFile())) return std::nullopt;
    std::optional<Record> record;
    Succeeds([&] {
        std::istringstream text(std::string(AsText(ReadFileStart(RecordFile(), kRecordBound))));
        Record read;
        if (text >> read.edition >> read.badStarts && read.badStarts >= 0) record = read;
    });
    return record;
}

void WriteRecord(const Record& record) {
    Succeeds([&] {
        WriteFile(RecordFile(), AsBytes(fmt::format("{} {}\n", record.edition, record.badStarts)));
    });
}

void RemoveRecord() {
    std::error_code failure;
    std::filesystem::remove(RecordFile(), failure);
    if (!failure) Succeeds([] { SyncFolder(App::dataFolder); });
}

// Stops the script that runs when no frame has been finished for a trial's length: a timer of the
// main thread, set again after each frame, whose signal asks the script to stop where it is, as an
// interrupt by a signal would. It runs on the main thread, so the script's hook is set there.
class Watchdog {
public:
    void Start(double seconds) {
        if (!MakeTimer()) return;
        // Made once: an interrupt that is still to come may read it.
        if (cause_.empty()) {
            cause_ = fmt::format("by the trial of a new edition: no frame was finished for {} s",
                                 seconds);
        }
        causeText.store(cause_.c_str());
        limit_ = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::duration<double>(seconds));
        watching_ = true;
        Progress();
    }

    void Stop() {
        if (!std::exchange(watching_, false)) return;
        Arm(std::chrono::nanoseconds(0));
    }

    void Progress() {
        if (watching_) Arm(limit_);
    }

private:
    static void OnTimeUp(int) {
        if (const char* const cause = causeText.load()) ScriptInterrupt::Request(cause);
    }

    bool MakeTimer() {
        if (hasTimer_) return true;
        const std::optional<timer_t> timer = engine::MakeThreadTimer(SIGRTMIN + 3, &OnTimeUp);
        if (timer) timer_ = *timer;
        hasTimer_ = timer.has_value();
        if (!hasTimer_) Log::Warning("there is no timer to watch the trial of a new edition");
        return hasTimer_;
    }

    // Zero disarms it.
    void Arm(std::chrono::nanoseconds after) {
        itimerspec when{};
        when.it_value.tv_sec = static_cast<time_t>(after.count() / 1'000'000'000);
        when.it_value.tv_nsec = static_cast<long>(after.count() % 1'000'000'000);
        timer_settime(timer_, 0, &when, nullptr);
    }

    // Read by the signal's handler.
    static inline std::atomic<const char*> causeText{nullptr};
    std::string cause_;
    std::chrono::nanoseconds limit_{0};
    timer_t timer_{};
    bool hasTimer_ = false;
    bool watching_ = false;
};

struct Trial {
    bool on = false;
    Record record;
    // The edition whose start this process has counted, and the count before it.
    std::optional<std::string> counted;
    int badStartsBefore = 0;
    // Frames finished since the scripts began, in which no quit had been asked for.
    int cleanFrames = 0;
    double seconds = 0;
    std::set<std::string> ownModules;
    std::optional<std::string> fault;
    Watchdog watchdog;
};

Trial& State() {
    static Trial trial;
    return trial;
}

std::string FirstLine(std::string_view text) {
    return std::string(text.substr(0, text.find('\n')));
}

void HearUncaught(std::string_view line, const std::vector<std::string>& sources) {
    Trial& trial = State();
    if (!trial.on || trial.fault || ScriptInterrupt::WasSignalled()) return;
    const bool isOwn = std::ranges::any_of(sources, [&](const std::string& source) {
        return source.starts_with('=') && trial.ownModules.contains(source.substr(1));
    });
    if (isOwn) trial.fault = FirstLine(line);
}

void AfterFrame() {
    Trial& trial = State();
    trial.watchdog.Progress();
    if (!trial.on) return;
    if (!App::ExitCode()) ++trial.cleanFrames;
    trial.seconds += Time::UnscaledDeltaTime();
}

void ListenOnce() {
    static bool listening = false;
    if (std::exchange(listening, true)) return;
    ScriptOutput::onUncaught = &HearUncaught;
    Frame::Listen(FramePhase::Present, &AfterFrame);
    Frame::Listen(FramePhase::Shutdown, [] { State().watchdog.Stop(); });
}

}  // namespace

double EditionTrial::Seconds() {
    if constexpr (settings::kTestHooks) {
        const char* const shortened = std::getenv("TARVO_EDITION_TRIAL");
        if (shortened && *shortened) return std::atof(shortened);
    }
    return settings::kEditionTrial;
}

std::optional<std::string> EditionTrial::Open(const Edition& edition) {
    std::optional<std::string> before;
    if (FileExists(RecordFile()))
        Succeeds([&] { before = std::string(AsText(ReadFileStart(RecordFile(), kRecordBound))); });
    WriteRecord({NameOf(edition), 0});
    return before;
}

void EditionTrial::Restore(const std::optional<std::string>& before) {
    if (!before) return RemoveRecord();
    Succeeds([&] { WriteFile(RecordFile(), AsBytes(*before)); });
}

bool EditionTrial::Begins(const Edition& live) {
    ListenOnce();
    Trial& trial = State();
    trial.fault.reset();
    trial.ownModules.clear();
    const std::optional<Record> record = ReadRecord();
    if (!record || record->edition != NameOf(live)) {
        // The switch that it was written for did not happen, or was undone.
        if (record) RemoveRecord();
        trial.on = false;
        return false;
    }
    // A restart within the trial goes on with it.
    if (trial.on && trial.counted == record->edition) return false;
    trial.on = true;
    trial.record = *record;
    trial.seconds = 0;
    trial.cleanFrames = 0;
    if (trial.counted == record->edition) return false;
    if (record->badStarts >= 2) return true;
    trial.counted = record->edition;
    trial.badStartsBefore = record->badStarts;
    trial.record.badStarts = record->badStarts + 1;
    WriteRecord(trial.record);
    trial.watchdog.Start(std::max(Seconds(), kShortestWatch));
    return false;
}

bool EditionTrial::IsOn() { return State().on; }

void EditionTrial::NoteOwnModule(const std::string& name) { State().ownModules.insert(name); }

std::optional<std::string> EditionTrial::TakeFault() { return std::exchange(State().fault, {}); }

bool EditionTrial::Passes() {
    Trial& trial = State();
    if (!trial.on || trial.fault || trial.seconds < Seconds()) return false;
    Close();
    Log::Message(
        fmt::format("the new edition of the downloaded content has run {} s without an "
                    "error of its own, and is kept",
                    Seconds()));
    return true;
}

void EditionTrial::Close() {
    Trial& trial = State();
    trial.on = false;
    trial.fault.reset();
    trial.watchdog.Stop();
    if (FileExists(RecordFile())) RemoveRecord();
}

void EditionTrial::EndsInOrder() {
    Trial& trial = State();
    trial.watchdog.Stop();
    if (!trial.on || trial.counted != trial.record.edition) return;
    if (trial.cleanFrames > 0) {
        trial.record.badStarts = 0;
    } else if (ScriptInterrupt::WasSignalled()) {
        trial.record.badStarts = trial.badStartsBefore;
    } else {
        return;
    }
    WriteRecord(trial.record);
}

}  // namespace tarvo

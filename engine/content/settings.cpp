/*
 * Keeps the values of one JSON object in memory and mirrors it to a file. The first access loads
 * the file and hooks Save to the frame loop, so a run that touches no setting does neither. Reads
 * go through At and writes through Store, which raises the flag that Save looks at. Reading a key
 * does not create it.
 */
#include "engine/content/settings.h"

#include <fmt/core.h>

#include <cstdio>
#include <optional>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/content/json.h"
#include "engine/reflect/class.h"
#include "engine/scene/app.h"
#include "engine/scene/frame.h"

namespace tarvo::engine {
namespace {

// Raised by Store and DeleteKey when the values really change, and lowered by Save.
bool unsaved = false;

// Worked out on each call, because the data folder may differ from one run to the next.
std::string SettingsPath() { return JoinPath(App::dataFolder, "settings.json"); }

// A damaged file is set aside, so that the next save does not bury what might still be rescued.
Json ReadValues() {
    const std::string path = SettingsPath();
    if (!FileExists(path)) return Json::object();
    try {
        Json values = ParseJson(ReadTextFile(path));
        // Valid JSON such as [1, 2] is refused here too, and takes the same way out as a syntax
        // error.
        if (!values.is_object()) throw Error("it does not hold an object");
        return values;
    } catch (const Error& failure) {
        Log::Error(fmt::format("{} is damaged and has been set aside: {}", path, failure.what()));
        Succeeds([&] { SetAside(path); });
        return Json::object();
    }
}

// Read at the first use in a run. The run's end saves them and lets them go, so that a later run
// in the same process reads its own data folder's file.
std::optional<Json> values;

// The order matters: Save needs the values, and after a reset it would read the old file again and
// lose the last changes.
void SaveAndForget() {
    Settings::Save();
    values.reset();
}

Json& Values() {
    // The static makes this happen once per process, while the values below are read again after
    // each shutdown.
    [[maybe_unused]] static const bool listening = [] {
        Frame::Listen(FramePhase::Present, &Settings::Save);
        Frame::Listen(FramePhase::Shutdown, &SaveAndForget);
        return true;
    }();
    if (!values) values = ReadValues();
    return *values;
}

// A missing key gives a shared null, which is of no kind that the getters accept, so they fall
// back. The reference is good only until the values next change.
const Json& At(const std::string& key) {
    static const Json kMissing;
    const auto found = Values().find(key);
    return found == Values().end() ? kMissing : *found;
}

void Store(const std::string& key, Json value) {
    // Setting the same value in each frame therefore costs no write to disk.
    if (At(key) == value) return;
    Values()[key] = std::move(value);
    unsaved = true;
}

// Lets a caller leave the fallback out: T() then stands in, which is "" or 0.
template <class T, auto Get>
T OrDefault(const std::string& key, std::optional<T> fallback) {
    return Get(key, fallback.value_or(T()));
}

}  // namespace

void Settings::Describe(Class<Settings>& c) {
    c.Summary(
         "Small values kept under keys between runs, such as volumes and choices. What changed "
         "is written at the end of the frame in which it changed, and when the app quits; Save "
         "writes at once.")
        .Static("GetString", &OrDefault<std::string, &GetString>,
                "the text under a key, or the fallback given (\"\" if none) where the key is "
                "missing or holds another kind")
        .Static("GetFloat", &OrDefault<float, &GetFloat>,
                "the number under a key, or the fallback given (0 if none)")
        .Static("GetInt", &OrDefault<int, &GetInt>,
                "the integer under a key, or the fallback given (0 if none)")
        .Static("SetString", &SetString, "keeps a text under a key")
        .Static("SetFloat", &SetFloat, "keeps a number under a key")
        .Static("SetInt", &SetInt, "keeps an integer under a key")
        .Static("HasKey", &HasKey, "whether a key holds a value")
        .Static("DeleteKey", &DeleteKey, "removes a key and its value")
        .Static("Save", &Save,
                "writes the values to disk now; a failure is logged and leaves the old file whole");
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
    return At(key).is_string() ? At(key).get<std::string>() : fallback;
}

float Settings::GetFloat(const std::string& key, float fallback) {
    // Any number will do: a stored 3 reads as 3.0.
    return At(key).is_number() ? At(key).get<float>() : fallback;
}

int Settings::GetInt(const std::string& key, int fallback) {
    // A stored 2.5 is not an integer, so it gives the fallback and is not rounded.
    return At(key).is_number_integer() ? At(key).get<int>() : fallback;
}

void Settings::SetString(const std::string& key, const std::string& value) { Store(key, value); }
void Settings::SetFloat(const std::string& key, float value) { Store(key, value); }
void Settings::SetInt(const std::string& key, int value) { Store(key, value); }

bool Settings::HasKey(const std::string& key) { return Values().contains(key); }

// Erasing gives the count removed, 0 or 1; the |= keeps an earlier unsaved change marked when the
// key was not there.
void Settings::DeleteKey(const std::string& key) { unsaved |= Values().erase(key) > 0; }

void Settings::Save() {
    // This runs at the end of each frame, so without a change it costs one test. The flag falls
    // before the write, so a failing disk is logged once per change and not in each frame.
    if (!std::exchange(unsaved, false)) return;
    try {
        WriteFile(SettingsPath(), AsBytes(ToText(Values(), 2)));
    } catch (const Error& failure) {
        Log::Error(failure.what());
    }
}

}  // namespace tarvo::engine

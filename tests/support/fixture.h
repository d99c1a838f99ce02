// The fixture of most tests: an engine on a fixed clock, with the default built-in resources, a
// data folder of its own and, on first use, a script VM with every class bound.
//
// A test fails if an error is logged that it does not take with TakeErrors.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>

#include "engine/content/archive.h"
#include "framework/core/prelude.h"

namespace tarvo {

class LuaSvr;

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A path inside the checkout, and that of a program which the build has made.
std::string SourcePath(std::string_view relative);
std::string ProgramPath(std::string_view name);

// Deleted with all that is in it when the object goes.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    ~TempFolder();

    std::string Path(std::string_view relative = "") const;
    // Makes the folders on the way. Gives the file's path.
    std::string Write(std::string_view relative, std::string_view content) const;

private:
    std::string path_;
};

class EngineTest : public ::testing::Test {
protected:
    // Exact in binary, so that sums of steps are exact too.
    static constexpr double kStep = 1.0 / 64;

    EngineTest();
    ~EngineTest() override;

    // Shuts the engine down while the fixture's own members are still there.
    void TearDown() override;

    static void RunFrames(int count = 1);
    // As many frames of the current step as it takes.
    static void RunSeconds(double seconds);
    // For what another thread brings about: runs frames until the condition holds, and gives false
    // if it still does not after half a minute of real time.
    [[nodiscard]] static bool RunUntil(const Callback<bool()>& condition);

    // An instance of a template's JSON. Its assets come from open bundles and the resources.
    static SceneObject& Build(std::string_view json, Transform* parent = nullptr);
    // Mounts the default resources again, with these files beside or in place of them.
    static void AddResources(const Archive::Files& files);

    // Runs a chunk; an error in it fails the test. Scripts check with `assert`.
    void Lua(std::string_view source);
    // `tostring` of an expression.
    std::string Eval(std::string_view expression);
    // The message of the error that a chunk must raise.
    std::string LuaError(std::string_view source);
    void SetGlobal(const char* name, Object& object);
    LuaSvr& Host();
    // As a restart does; the next script gets a new VM.
    void CloseVm();

    // The lines logged since the last call. Exceptions count as errors.
    std::vector<std::string> TakeErrors() { return Take(LogType::Error); }
    std::vector<std::string> TakeWarnings() { return Take(LogType::Warning); }
    std::vector<std::string> TakeMessages() { return Take(LogType::Message); }

    // Holds App::dataFolder ("data") and App::shippedFolder ("app/data").
    TempFolder temp;

private:
    std::vector<std::string> Take(LogType type);

    std::unique_ptr<LuaSvr> host_;
    std::mutex logMutex_;
    std::map<LogType, std::vector<std::string>> logged_;
    ListenerId logListener_;
};

}  // namespace tarvo

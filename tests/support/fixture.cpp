/*
 * Puts an engine around each test. The constructor points App into the temporary folder, fixes the
 * time step, registers the types and mounts the resources; the script VM waits for the first call
 * of Host. A log listener sorts lines by type into lists that the Take functions empty. TearDown
 * closes the VM, then the engine, and takes the errors last, so those logged during the shutdown
 * fail the test too.
 */
#include "tests/support/fixture.h"

#include <fmt/core.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/base/files.h"
#include "engine/content/bundle.h"
#include "engine/content/object_template.h"
#include "engine/scene/app.h"
#include "engine/scene/frame.h"
#include "engine/script/stack.h"
#include "framework/app/all_types.h"
#include "framework/app/bind_custom.h"

namespace tarvo {

namespace fs = std::filesystem;

std::string SourcePath(std::string_view relative) { return JoinPath(TARVO_SOURCE_DIR, relative); }

std::string ProgramPath(std::string_view name) { return JoinPath(TARVO_BIN_DIR, name); }

// mkdtemp replaces the X's in place, so path_ holds the real name afterwards.
TempFolder::TempFolder() : path_(fs::temp_directory_path() / "tarvo-XXXXXX") {
    if (!mkdtemp(path_.data())) throw Error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports a failure without a filesystem exception, which must
    // not leave a destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempFolder::Path(std::string_view relative) const {
    return relative.empty() ? path_ : JoinPath(path_, relative);
}

std::string TempFolder::Write(std::string_view relative, std::string_view content) const {
    const std::string path = Path(relative);
    fs::create_directories(fs::path(path).parent_path());
    WriteFile(path, AsBytes(content));
    return path;
}

EngineTest::EngineTest() {
    // Added first, to catch what the rest of the set-up logs. The lock is there because other
    // threads may log while the test takes lines.
    logListener_ = Log::AddListener([this](const LogEntry& entry) {
        const std::lock_guard lock(logMutex_);
        logged_[entry.type == LogType::Exception ? LogType::Error : entry.type].emplace_back(
            entry.text);
    });
    App::name = "Test";
    App::identifier = "org.example.test";
    App::version = "1.0.0";
    App::dataFolder = temp.Path("data");
    App::appFolder = temp.Path("app");
    App::shippedFolder = temp.Path("app/data");
    fs::create_directories(App::dataFolder);
    fs::create_directories(App::shippedFolder);
    Time::SetFixedStep(kStep);
    Time::SetTimeScale(1);
    RegisterAllTypes();
    AddResources({});
}

// The listener captures `this`, so it has to go before the members it writes to.
EngineTest::~EngineTest() { Log::RemoveListener(logListener_); }

void EngineTest::TearDown() {
    CloseVm();
    Frame::Shutdown();
    EXPECT_THAT(TakeErrors(), IsEmpty()) << "errors were logged that the test did not expect";
}

void EngineTest::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Frame::Run();
}

void EngineTest::RunSeconds(double seconds) {
    // The nanosecond taken off keeps a rounding error from adding a frame. At the step of 1/64,
    // 0.5 seconds take 32 frames and 0.1 seconds take 7.
    const double end = Time::UnscaledNow() + seconds - 1e-9;
    while (Time::UnscaledNow() < end) Frame::Run();
}

bool EngineTest::RunUntil(const Callback<bool()>& condition) {
    // Measured on the real clock, since the engine's fixed one moves with the frames and says
    // nothing of how long another thread has had.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Frame::Run();
        std::this_thread::yield();
    }
    return true;
}

SceneObject& EngineTest::Build(std::string_view json, Transform* parent) {
    const auto resolve = [](const AssetReference& reference) { return Bundle::Resolve(reference); };
    SceneObject& original = ReadTemplate(json, resolve);
    SceneObject& instance = Instantiate(original, parent);
    // The original served only to be copied; without this it would stay beside the instance.
    DestroyNow(original);
    return instance;
}

void EngineTest::AddResources(const Archive::Files& files) {
    Archive::Files all = files;
    // merge leaves keys that are already there, so a given file wins over the default of the same
    // name.
    all.merge(ReadFolder(SourcePath("content/resources")));
    Resources::Mount(Archive::InMemory(std::move(all), "resources"));
}

LuaSvr& EngineTest::Host() {
    if (!host_) {
        host_ = std::make_unique<LuaSvr>();
        host_->BlockInit(AllBinders());
    }
    return *host_;
}

void EngineTest::CloseVm() { host_.reset(); }

void EngineTest::Lua(std::string_view source) {
    EXPECT_TRUE(Host().vm->Run(AsBytes(source), "test")) << "the script raised an error";
}

std::string EngineTest::Eval(std::string_view expression) {
    // Clearing _result first makes an expression that raises an error give "" and not the last
    // result. The inner parentheses cut a call that returns several values down to the first, and
    // turn one that returns none into nil.
    Lua(fmt::format("_result = nil _result = tostring(({}))", expression));
    lua_State* const L = Host().vm->State();
    const StackGuard guard(L);
    lua_getglobal(L, "_result");
    return lua_isnil(L, -1) ? "" : std::string(ReadAny(L, -1).AsText());
}

std::string EngineTest::LuaError(std::string_view source) {
    // The line break before `end` keeps a comment on the last line of the source from swallowing
    // it.
    Lua(fmt::format("local ok; ok, _error = pcall(function() {}\nend) assert(not ok, 'no error')",
                    source));
    return Eval("_error");
}

void EngineTest::SetGlobal(const char* name, Object& object) {
    Host().vm->SetGlobal(name, Value::Borrow(object));
}

std::vector<std::string> EngineTest::Take(LogType type) {
    const std::lock_guard lock(logMutex_);
    return std::exchange(logged_[type], {});
}

}  // namespace tarvo

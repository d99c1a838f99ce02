#include "framework/app/lua_helper.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/animation/clip_player.h"
#include "engine/base/files.h"
#include "engine/base/random.h"
#include "engine/base/utf.h"
#include "engine/http/url.h"
#include "engine/ports/device.h"
#include "engine/reflect/class.h"
#include "engine/render/camera.h"
#include "engine/scene/app.h"
#include "framework/assets/app_config.h"
#include "framework/core/cryptograph_helper.h"
#include "framework/core/quick_acess_utils.h"
#include "framework/core/weak_network.h"
#include "framework/scene/effect_reference.h"

namespace tarvo {
namespace {

// Any script integer, of which the low 32 bits count: 0xFFFFFFFF is -1.
using Bits = std::int64_t;

std::int32_t Low(Bits bits) { return static_cast<std::int32_t>(bits); }

// As the local clock shows it, not UTC.
double GetMillisecond() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = now.time_since_epoch() + std::chrono::seconds(local.tm_gmtoff);
    return std::chrono::duration<double, std::milli>(sinceEpoch).count();
}

// A file that is not there counts as deleted.
bool FileDelete(const std::string& path) {
    namespace fs = std::filesystem;
    return Succeeds([&] {
        if (fs::is_directory(fs::symlink_status(path)))
            throw Error(path + " is a folder, not a file");
        fs::remove(path);
    });
}

std::string PathCombine(std::string_view a, std::string_view b) {
    std::string path = b.empty() ? std::string(a) : JoinPath(b.starts_with('/') ? "" : a, b);
    std::ranges::replace(path, '\\', '/');
    return path;
}

std::string ConvertUnicodeToString(Bits units) {
    return ToUtf8(std::u16string{static_cast<char16_t>(units), static_cast<char16_t>(units >> 16)});
}

void DescribeFiles(Class<LuaHelper>& c) {
    c.Static("CheckDirectory", &QuickAcessUtils::CheckDirectory)
        .Static("CopyDirectory",
                [](const std::string& from, const std::string& to) {
                    return QuickAcessUtils::CopyDirectory(from, to, true);
                })
        .Static("FileExists", &FileExists)
        .Static("DirectoryExists", &FolderExists)
        .Static("FileDelete", &FileDelete)
        .Static("GetPathFileName", &FileNameOf)
        .Static("PathCombine", &PathCombine)
        .Static("UrlPathCombine", &JoinUrl);
}

void DescribeArithmetic(Class<LuaHelper>& c) {
    c.Static("BitSHL", [](Bits num, Bits i) { return Low(num) << (i & 31); })
        .Static("BitSHR", [](Bits num, Bits i) { return Low(num) >> (i & 31); })
        .Static("BitOR", [](Bits a, Bits b) { return Low(a | b); })
        .Static("BitXOR", [](Bits a, Bits b) { return Low(a ^ b); })
        .Static("BitAND", [](Bits a, Bits b) { return Low(a & b); })
        .Static("BitNOT", [](Bits num) { return Low(~num); })
        .Static("RandomFloat", &Random::Range)
        .Static("GetMillisecond", &GetMillisecond)
        .Static("RectContains", [](float x, float y, float w, float h, float px, float py) {
            return Rect{x, y, w, h}.Contains({px, py});
        });
}

void DescribeTexts(Class<LuaHelper>& c) {
    c.Static("EscapeURL", &EscapeUrl)
        .Static("UnEscapeURL", &UnescapeUrl)
        .Static("ToBase64String", &CryptographHelper::Base64ToString)
        .Static("FromBase64String", &CryptographHelper::Base64ToBinary)
        .Static("ConvertUnicodeToString", &ConvertUnicodeToString)
        .Static("LuaToString", [](std::int64_t integer) { return std::to_string(integer); })
        .Static("GetClipBoardString", [] { return Device::Get().ClipboardText(); });
}

}  // namespace

void LuaHelper::Describe(Class<LuaHelper>& c) {
    c.Base<Component>()
        .Field("isSimualteWeakNet", &isSimualteWeakNet)
        .Static("ListenGamePause", &Listen<&LuaHelper::eventGamePause, bool>)
        .Static("ListenGameFocus", &Listen<&LuaHelper::eventGameFocus, bool>)
        .Static("ListenGameQuit", &Listen<&LuaHelper::eventGameQuit>)
        .Static("ListenUpdate", &Listen<&LuaHelper::eventUpdate>)
        .Static("ListenEsc", &Listen<&LuaHelper::escKeyDown>)
        .Static("ListenEnter", &Listen<&LuaHelper::enterKeyDown>)
        .Static("CloseInput", &CloseInput)
        .Static("OpenInput", &OpenInput)
        .Static("ReStart", &ReStart)
        .Static("GetAllLuaConfigs", [] { return AppConfig::Current().allLuaConfig; })
        .Static("GetAllMediators", [] { return AppConfig::Current().allMediators; })
        .Static("GetAllSpines", [] { return AppConfig::Current().allSpines; })
        .Static("SetQualityLevel",
                [](int level, std::optional<bool>) { App::qualityLevel = level; })
        .Static("SetLayer", &EffectReference::SetLayer)
        .Static("GetAnimationState",
                [](ClipPlayer& player, std::string_view name) { return player.GetState(name); })
        .Static("DebugTime", [](const Value&) {});
    DescribeFiles(c);
    DescribeArithmetic(c);
    DescribeTexts(c);
}

void LuaHelper::CloseInput() {
    isCloseInput = true;
    if (!cacheES) cacheES = EventSystem::Current();
    if (cacheES) cacheES->SetEnabled(false);
}

void LuaHelper::OpenInput() {
    isCloseInput = false;
    if (cacheES) cacheES->SetEnabled(true);
}

void LuaHelper::ReStart() {
    // In front of every other camera, it covers the scene while that is taken apart.
    constexpr float kFrontDepth = 1000;
    const SceneObject* const holder = SceneObject::Find("Main Camera");
    if (Camera* camera = holder ? holder->GetComponent<Camera>() : nullptr) {
        camera->depth = kFrontDepth;
    }
    SingtonMng::Destroy();
    Scene::RequestLoad(0);
}

void LuaHelper::OnUpdate() {
    if (Input::KeyDown(Key::Escape) && !isCloseInput) escKeyDown();
    eventUpdate();
}

}  // namespace tarvo

/*
 * Publishes native helpers to scripts as one described class and runs the handlers that scripts
 * hand back. LuaHelper::Describe registers the entries, partly itself and partly through three
 * helpers that add to the same class object; most entries are thin bindings to engine or framework
 * functions. Two folder operations first ask DownloadedContent whether they concern its folder,
 * and if so become a switch of editions there. Input closing is shared state: CloseInput and
 * OpenInput set a flag that OnUpdate tests before it runs the Escape handlers. ReStart prepares
 * the camera, tears the singletons down and then requests the first scene.
 */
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
#include "framework/app/downloaded_content.h"
#include "framework/assets/app_config.h"
#include "framework/core/cryptograph_helper.h"
#include "framework/core/quick_acess_utils.h"
#include "framework/core/weak_network.h"
#include "framework/scene/effect_reference.h"

namespace tarvo {
namespace {

// Any script integer, of which the low 32 bits count: 0xFFFFFFFF is -1.
using Bits = std::int64_t;

// Drops the high 32 bits and reads the rest as two's complement: 0x100000005 gives 5, and
// 0x80000000 gives -2147483648.
std::int32_t Low(Bits bits) { return static_cast<std::int32_t>(bits); }

// As the local clock shows it, not UTC.
double GetMillisecond() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The zone's offset at this very moment, daylight saving included, is added to the time since
    // the epoch: two hours east of UTC adds 7200 s. The whole seconds above serve just to look the
    // offset up, so the fraction in `now` survives. The result follows the system clock and the
    // zone, and can therefore jump forwards or back between two calls.
    const auto sinceEpoch = now.time_since_epoch() + std::chrono::seconds(local.tm_gmtoff);
    return std::chrono::duration<double, std::milli>(sinceEpoch).count();
}

// A file that is not there counts as deleted.
bool FileDelete(const std::string& path) {
    namespace fs = std::filesystem;
    return Succeeds([&] {
        // fs::remove would also delete an empty folder, so folders are turned away first.
        // symlink_status does not follow links: a link to a folder passes this test, and the link
        // itself is removed, not what it points to.
        if (fs::is_directory(fs::symlink_status(path)))
            throw Error(path + " is a folder, not a file");
        // Gives false without throwing when nothing is at the path; that result is dropped, so a
        // missing file ends as a success.
        fs::remove(path);
    });
}

// With an empty b the result is a alone, with its separators turned.
std::string PathCombine(std::string_view a, std::string_view b) {
    // An absolute b replaces a: "/x" and "/y/z" give "/y/z". This is decided before the
    // backslashes are turned, so a b that starts with "\" does not count as absolute here.
    std::string path = b.empty() ? std::string(a) : JoinPath(b.starts_with('/') ? "" : a, b);
    std::ranges::replace(path, '\\', '/');
    return path;
}

// The low half comes first, so a surrogate pair is packed with its lead unit low: 0xDE00D83D
// becomes D83D DE00, which is U+1F600. Bits above the low 32 are cut off by the casts.
std::string ConvertUnicodeToString(Bits units) {
    return ToUtf8(std::u16string{static_cast<char16_t>(units), static_cast<char16_t>(units >> 16)});
}

// FileDelete has no such detour as the two folder operations: it works on the path directly,
// wherever that lies.
void DescribeFiles(Class<LuaHelper>& c) {
    c.Static(
         "CheckDirectory",
         [](const std::string& path, bool deleteFiles) {
             // Just the emptying is diverted, because the live content has to change as a whole
             // and not file by file. With deleteFiles false the folder's identity is not even
             // asked for, and the plain call makes it if need be.
             return deleteFiles && DownloadedContent::IsTheFolder(path)
                        ? DownloadedContent::Empty()
                        : QuickAcessUtils::CheckDirectory(path, deleteFiles);
         },
         "makes the folder of a path, or, when it exists and deleteFiles is true, deletes "
         "every file under it and keeps the folders (path, deleteFiles); false, logged, when "
         "it fails. Of deCompressPath it is a switch to an empty folder")
        .Static(
            "CopyDirectory",
            [](const std::string& from, const std::string& to) {
                // The target decides, not the source: copying out of the downloaded folder to
                // somewhere else is a plain copy.
                return DownloadedContent::IsTheFolder(to)
                           ? DownloadedContent::Install(from)
                           : QuickAcessUtils::CopyDirectory(from, to, true);
            },
            "copies every file of a folder into another (from, to), replacing those there and "
            "skipping \".meta\" files; false, logged, when it fails. Into deCompressPath it is "
            "a switch, all together or not at all, of the files that the manifest lists, and it "
            "is refused for an edition that could not start before")
        .Static("FileExists", &FileExists, "whether a file is at a path")
        .Static("DirectoryExists", &FolderExists, "whether a folder is at a path")
        .Static("FileDelete", &FileDelete,
                "deletes the file at a path, and gives true, also when there was none; false, "
                "logged, when it fails")
        .Static("GetPathFileName", &FileNameOf, "the part of a path after its last separator")
        .Static("PathCombine", &PathCombine,
                "joins two parts of a file path (a, b), b alone when it is absolute, and turns "
                "every \"\\\" into \"/\"")
        .Static("UrlPathCombine", &JoinUrl,
                "joins two parts of a web address (a, b) with exactly one \"/\" between them");
}

// The shifts narrow their operand first, since bits above 32 would otherwise move into a right
// shift's result: 0xFFFFFFFF shifted right by 4 is -1 here, but would be 0x0FFFFFFF in 64 bits.
// For or, xor, and, not, narrowing last gives the same bits.
void DescribeArithmetic(Class<LuaHelper>& c) {
    // The mask keeps the count between 0 and 31, as C++ leaves a shift by 32 or more, or by a
    // negative count, undefined: 33 shifts by 1, and -1 by 31.
    c.Static(
         "BitSHL", [](Bits num, Bits i) { return Low(num) << (i & 31); },
         "a 32-bit signed integer shifted left (num, i) by i mod 32 places")
        .Static(
            "BitSHR", [](Bits num, Bits i) { return Low(num) >> (i & 31); },
            "a 32-bit signed integer shifted right (num, i) by i mod 32 places, keeping its sign")
        .Static(
            "BitOR", [](Bits a, Bits b) { return Low(a | b); },
            "the bitwise or of two integers, as a 32-bit signed integer")
        .Static(
            "BitXOR", [](Bits a, Bits b) { return Low(a ^ b); },
            "the bitwise exclusive or of two integers, as a 32-bit signed integer")
        .Static(
            "BitAND", [](Bits a, Bits b) { return Low(a & b); },
            "the bitwise and of two integers, as a 32-bit signed integer")
        .Static(
            "BitNOT", [](Bits num) { return Low(~num); },
            "the bitwise complement of an integer, as a 32-bit signed integer")
        .Static("RandomFloat", &Random::Range,
                "a random number between two others, both included, in either order")
        .Static("GetMillisecond", &GetMillisecond,
                "milliseconds since 1970 as the local clock shows them (not UTC), with fractions")
        .Static(
            "RectContains",
            [](float x, float y, float w, float h, float px, float py) {
                return Rect{x, y, w, h}.Contains({px, py});
            },
            "whether a point (px, py) is in a rectangle (x, y, w, h): its left and bottom edges "
            "count, its right and top ones do not");
}

// The Base64 helpers' names are no guide to direction: Base64ToString is bound as the encoder and
// Base64ToBinary as the decoder.
void DescribeTexts(Class<LuaHelper>& c) {
    c.Static("EscapeURL", &EscapeUrl,
             "a text percent-encoded for a web address: every UTF-8 byte but letters, digits and "
             "\"-._~\"")
        .Static("UnEscapeURL", &UnescapeUrl,
                "a percent-encoded text decoded, with \"+\" read as a space")
        .Static("ToBase64String", &CryptographHelper::Base64ToString, "bytes as Base64 text")
        .Static("FromBase64String", &CryptographHelper::Base64ToBinary,
                "the bytes of a Base64 text; an error for one that is not")
        .Static("ConvertUnicodeToString", &ConvertUnicodeToString,
                "the text of two UTF-16 units packed in an integer: its low 16 bits, then its "
                "high 16 bits (0 for an integer below 65536)")
        .Static(
            "LuaToString", [](std::int64_t integer) { return std::to_string(integer); },
            "an integer's decimal text, without a fraction")
        .Static(
            "GetClipBoardString", [] { return Device::Get().ClipboardText(); },
            "the text on the system clipboard");
}

}  // namespace

// The quoted names are what scripts see, and they are independent of the C++ ones: FileNameOf, for
// instance, appears as GetPathFileName. Renaming a string here breaks the scripts that use it,
// while renaming a function does not. A handler's parameter is part of its binding, such as the
// bool of the pause and focus events.
void LuaHelper::Describe(Class<LuaHelper>& c) {
    c.Base<Component>()
        .Summary(
            "The small operations that scripts need: the app's events, closing input, "
            "restarting, files and paths, 32-bit logic and escapes; the handlers given to the "
            "Listen functions run until the next restart, and run in the order given.")
        .Field("isSimualteWeakNet", &isSimualteWeakNet,
               "when true, every web request waits a random time of up to 3 seconds first")
        .Static("ListenGamePause", &Listen<&LuaHelper::eventGamePause, bool>,
                "adds a handler that runs when the app is paused (true) or resumed (false)")
        .Static("ListenGameFocus", &Listen<&LuaHelper::eventGameFocus, bool>,
                "adds a handler that runs when the app gains (true) or loses (false) the focus")
        .Static("ListenGameQuit", &Listen<&LuaHelper::eventGameQuit>,
                "adds a handler that runs when the app is about to quit")
        .Static("ListenUpdate", &Listen<&LuaHelper::eventUpdate>,
                "adds a handler that runs every frame, after the Escape key's")
        .Static("ListenEsc", &Listen<&LuaHelper::escKeyDown>,
                "adds a handler that runs when the Escape key goes down, unless input is closed")
        .Static("ListenEnter", &Listen<&LuaHelper::enterKeyDown>,
                "adds a handler that is kept but that no key runs")
        .Static("CloseInput", &CloseInput,
                "turns pointer input and the Escape handlers off, until OpenInput; a restart "
                "leaves them off")
        .Static("OpenInput", &OpenInput, "turns on again what CloseInput turned off")
        .Static("ReStart", &ReStart,
                "restarts the app at the end of the frame: every singleton and the script VM go, "
                "and scene 0 loads again, so the scripts start anew")
        .Static(
            "GetAllLuaConfigs", [] { return AppConfig::Current().allLuaConfig; },
            "the app configuration's list of script configuration names, allLuaConfig")
        .Static(
            "GetAllMediators", [] { return AppConfig::Current().allMediators; },
            "the app configuration's list of window names, allMediators")
        .Static(
            "GetAllSpines", [] { return AppConfig::Current().allSpines; },
            "the app configuration's list of skeleton animation names, allSpines")
        .Static(
            "SetQualityLevel", [](int level, std::optional<bool>) { App::qualityLevel = level; },
            "sets the engine's quality level by index (index, applyExpensiveChanges); the flag "
            "is not used")
        .Static("SetLayer", &EffectReference::SetLayer,
                "puts a whole subtree, inactive objects too, on the render layer of a name "
                "(transform, name), with the copies that its effect references make unless they "
                "name a layer of their own")
        .Static(
            "GetAnimationState",
            [](ClipPlayer& player, std::string_view name) { return player.GetState(name); },
            "the state of an animation player's clip by name, or nil")
        .Static(
            "DebugTime", [](const Value&) {}, "does nothing, whatever it is given");
    DescribeFiles(c);
    DescribeArithmetic(c);
    DescribeTexts(c);
}

// Can be called repeatedly: an event system already held is kept, and while none was found each
// call looks again. Without one, the flag still holds the Escape handlers back.
void LuaHelper::CloseInput() {
    isCloseInput = true;
    // Held on to so that OpenInput enables the very object that was disabled here, whatever
    // Current() gives by then.
    if (!cacheES) cacheES = EventSystem::Current();
    if (cacheES) cacheES->SetEnabled(false);
}

// Calls are not counted: one OpenInput undoes any number of CloseInput calls.
void LuaHelper::OpenInput() {
    isCloseInput = false;
    if (cacheES) cacheES->SetEnabled(true);
}

void LuaHelper::ReStart() {
    // In front of every other camera, it covers the scene while that is taken apart.
    constexpr float kFrontDepth = 1000;
    // The camera is looked up by its object's name, so this has to precede the teardown. If the
    // object or its camera is missing, the restart goes ahead without the cover.
    const SceneObject* const holder = SceneObject::Find("Main Camera");
    if (Camera* camera = holder ? holder->GetComponent<Camera>() : nullptr) {
        camera->depth = kFrontDepth;
    }
    SingtonMng::Destroy();
    Scene::RequestLoad(0);
}

// The flag gates the Escape handlers alone; the update handlers run with input closed too. It is
// read once, before the handlers: an Escape handler that calls CloseInput takes effect from the
// next key press, and eventUpdate still follows in the same call.
void LuaHelper::OnUpdate() {
    if (Input::KeyDown(Key::Escape) && !isCloseInput) escKeyDown();
    eventUpdate();
}

}  // namespace tarvo

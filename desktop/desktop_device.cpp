/*
 * Answers questions about the computer through SDL and Linux system calls. The clipboard goes
 * through SDL when there is a window system and otherwise stays in a member. DescribeThisComputer
 * fills App's fields, taking the language from UserLocale and turning its code into an English
 * name.
 */
#include "desktop/desktop_device.h"

#include <SDL.h>
#include <fmt/format.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <sys/utsname.h>

#include <map>
#include <span>

#include "engine/base/c_handle.h"
#include "engine/scene/app.h"

namespace tarvo {
namespace {

bool HasSystemClipboard() { return !App::isHeadless && SDL_WasInit(SDL_INIT_VIDEO) != 0; }

std::string LanguageName(const std::string& code) {
    const std::map<std::string_view, const char*> names{
        {"ar", "Arabic"},  {"de", "German"},     {"en", "English"}, {"es", "Spanish"},
        {"fr", "French"},  {"id", "Indonesian"}, {"it", "Italian"}, {"ja", "Japanese"},
        {"ko", "Korean"},  {"nl", "Dutch"},      {"pl", "Polish"},  {"pt", "Portuguese"},
        {"ru", "Russian"}, {"th", "Thai"},       {"tr", "Turkish"}, {"vi", "Vietnamese"},
        {"zh", "Chinese"}};
    const auto name = names.find(code);
    return name == names.end() ? "Unknown" : name->second;
}

}  // namespace

std::string DesktopDevice::ClipboardText() {
    if (!HasSystemClipboard()) return clipboard_;
    // SDL hands over a copy that the caller must free, which the handle does on return. A null
    // result becomes an empty text.
    const CHandle<char, SDL_free> text(SDL_GetClipboardText());
    return text ? text.get() : "";
}

void DesktopDevice::SetClipboardText(const std::string& text) {
    // Kept even when the system clipboard is used, so the text can still be read here if video is
    // not running later.
    clipboard_ = text;
    if (HasSystemClipboard() && SDL_SetClipboardText(text.c_str()) != 0)
        throw Error(SDL_GetError());
}

std::optional<std::string> DesktopDevice::HardwareAddress() {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) throw Error("the network interfaces cannot be listed");
    const CHandle<ifaddrs, freeifaddrs> interfaces(first);
    for (const ifaddrs* at = first; at; at = at->ifa_next) {
        // An interface may have no address at all, and is listed once for each family; only the
        // AF_PACKET entry carries the hardware address.
        if (!at->ifa_addr || at->ifa_addr->sa_family != AF_PACKET) continue;
        if (at->ifa_flags & IFF_LOOPBACK) continue;
        const auto& link = *reinterpret_cast<const sockaddr_ll*>(at->ifa_addr);
        // The stated length may exceed the 8 bytes of the array, so it is capped. Bytes 2 and 10
        // come out as "020A".
        const std::span address(link.sll_addr,
                                std::min<std::size_t>(link.sll_halen, sizeof link.sll_addr));
        return fmt::format("{:02X}", fmt::join(address, ""));
    }
    return std::nullopt;
}

UserLocale UserLocale::Current() {
    const CHandle<SDL_Locale, SDL_free> preferred(SDL_GetPreferredLocales());
    if (!preferred || !preferred->language) return {"en", "US"};
    return {preferred->language, preferred->country ? preferred->country : ""};
}

void DescribeThisComputer() {
    utsname system{};
    uname(&system);
    App::operatingSystem = fmt::format("{} {}", system.sysname, system.release);
    App::deviceModel = fmt::format("Desktop ({})", system.machine);
    App::systemLanguage = LanguageName(UserLocale::Current().language);
}

}  // namespace tarvo

/*
 * Sends signed tracking events to the user-center service. TrackPreLogin drives the whole path:
 * TryInit copies the id and key from the configuration asset into the static appid and clientkey,
 * TrackingHost picks the server from the shipped ver.txt, AppendSig signs the form, and HTTPLoader
 * posts it. The two statics are shared by all callers, and they have to be filled before AppendSig
 * runs, because it signs with whatever they hold.
 */
#include "framework/platform/user_center.h"

#include <algorithm>
#include <chrono>

#include "engine/base/files.h"
#include "engine/reflect/class.h"
#include "engine/scene/app.h"
#include "framework/assets/loader.h"
#include "framework/core/cryptograph_helper.h"
#include "framework/net/http_loader.h"
#include "framework/platform/event_json.h"
#include "framework/platform/native_extension.h"

namespace tarvo {
namespace {

std::shared_ptr<KorvaneUserCenter> LoadConfiguration() {
    return Resources::Load<KorvaneUserCenter>("KorvaneUserCenterConfig");
}

// Gives the first entry of the "logdata_url" array, so ["a", "b"] yields "a". A missing file, a
// missing name, a value that is no array and an empty array all yield nullopt, whereas a first
// entry that is no string throws; both callers catch that.
std::optional<std::string> TrackingHost() {
    const auto text = Loader::BlockLoadText(JoinPath(App::shippedFolder, "ver.txt"));
    if (!text) return std::nullopt;
    const Json hosts = ParseJsonObject(*text).value("logdata_url", Json());
    if (!hosts.is_array() || hosts.empty()) return std::nullopt;
    return hosts.front().get<std::string>();
}

}  // namespace

void KorvaneUserCenter::Describe(Class<KorvaneUserCenter>& c) {
    c.Base<Asset>()
        .Summary(
            "The client of the user-center web service, which takes signed tracking events; an "
            "instance is its configuration, the built-in data asset \"KorvaneUserCenterConfig\".")
        .Constructor<>("a configuration with an empty app id and key")
        .Field("_appid", &KorvaneUserCenter::_appid, "the app's id at the user center")
        .Field("_clientkey", &KorvaneUserCenter::_clientkey,
               "the app's secret key at the user center, which requests are signed with")
        .Field("appid", &appid,
               "the app id in use; filled from the configuration by the first TryInit that finds "
               "it empty")
        .Field("clientkey", &clientkey,
               "the secret key in use, filled with appid; never write it to the log")
        .Static("TryInit", &TryInit,
                "fills appid and clientkey from the configuration unless appid is set already; an "
                "error without the configuration")
        .Static("TrackPreLogin", &TrackPreLogin,
                "posts a signed tracking event (name, number, info, extra info) to the first host "
                "of \"logdata_url\" in the shipped ver.txt, and returns at once; the answer, or "
                "whatever fails, is only logged");
}

bool KorvaneUserCenter::IsConfigured() {
    try {
        // The configuration is tested first, so ver.txt is not read without one. Damaged data
        // counts as not configured and is logged, rather than thrown at the caller.
        return LoadConfiguration() && TrackingHost();
    } catch (const std::exception& damaged) {
        Log::Error(damaged.what());
        return false;
    }
}

void KorvaneUserCenter::TryInit() {
    // The app id alone decides. A script that sets appid itself must set clientkey too, since this
    // return leaves the key as it is.
    if (appid && !appid->empty()) return;
    const auto configuration = LoadConfiguration();
    if (!configuration) throw Error("the resources have no KorvaneUserCenterConfig");
    appid = configuration->_appid;
    clientkey = configuration->_clientkey;
}

void KorvaneUserCenter::TrackPreLogin(Text ename, int eid, Text einfo, Text ext) {
    try {
        TryInit();
        const std::optional<std::string> host = TrackingHost();
        if (!host) throw Error("ver.txt names no tracking host in \"logdata_url\"");
        HttpForm form = {{"event_id", ename},
                         {"event_sn", std::to_string(eid)},
                         {"event_info", einfo},
                         {"ext_info", ext},
                         {"client_id", "base"},
                         {"open_udid", NativeExtension::DeviceId()},
                         {"os_type", "android"},
                         {"os", App::operatingSystem},
                         {"device_info", App::deviceModel},
                         {"client_ver", App::version}};
        // Signing comes last because the signature covers the values that are in the form at this
        // moment; a field added below this line would be sent unsigned.
        AppendSig(form);
        Log::Message("post:" + ename);
        // The callbacks capture nothing, so they can run long after this call and its arguments
        // are gone.
        HTTPLoader::LoadString(
            std::vector{*host}, "/api/stat/prelogin", form,
            [](std::string answer) { Log::Message("Report:" + answer); },
            [] { Log::Error("Report Error"); });
    } catch (const std::exception& failure) {
        Log::Error(failure.what());
    }
}

// The signature is the MD5 of the key followed by the values, without their names, in the order of
// the names. With key "K" and the form b=2, a=1, timestamp=5, and the app id 7, the order is a,
// appid, b, timestamp and the hashed text is "K1725". Call it once per form: a second call would
// append another appid and sig.
void KorvaneUserCenter::AppendSig(HttpForm& map) {
    if (std::ranges::count(map, "timestamp", &HttpForm::value_type::first) == 0) {
        map.emplace_back("timestamp", Timestamp());
    }
    map.emplace_back("appid", appid.value_or(""));

    // The server orders names as an English dictionary does, which for names of small letters and
    // underscores is the order of their bytes.
    HttpForm sorted = map;
    // Sorts a copy, so the form itself keeps the order in which its fields were added. Pairs
    // compare by name and then by value, which settles the order of repeated names.
    std::ranges::sort(sorted);
    std::string text = clientkey.value_or("");
    for (const auto& [name, value] : sorted) text += value;
    map.emplace_back("sig", CryptographHelper::Md5String(text));
}

std::string KorvaneUserCenter::Timestamp() {
    return std::to_string(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()));
}

}  // namespace tarvo

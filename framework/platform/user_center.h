// The client of the user-center web service, which takes signed tracking events. An instance is the
// data asset "KorvaneUserCenterConfig", which configures it.
#pragma once

#include "engine/content/asset.h"
#include "engine/http/url.h"
#include "framework/core/prelude.h"

namespace tarvo {

class KorvaneUserCenter final : public Asset {
public:
    using Text = const std::string&;

    static void Describe(Class<KorvaneUserCenter>& c);

    // Whether the app brings both a configuration and a tracking host. One that lacks either does
    // not track, which is no error.
    static bool IsConfigured();

    // Fills `appid` and `clientkey` from the configuration, unless there is an app id already.
    static void TryInit();
    // Returns at once. The answer, or whatever fails, is only logged.
    static void TrackPreLogin(Text ename, int eid, Text einfo, Text ext);
    // Adds "timestamp", unless it is there, "appid" and "sig".
    static void AppendSig(HttpForm& map);

    static inline std::optional<std::string> appid = "";
    // The secret that requests are signed with; never log it.
    static inline std::optional<std::string> clientkey = "";

    std::string _appid;
    std::string _clientkey;

private:
    static std::string Timestamp();

    // The service's other endpoints.
    static constexpr std::string_view api_ver = "api/ver/get2";
    static constexpr std::string_view api_login = "api/user/login";
    static constexpr std::string_view api_server_list = "api/servers/lists";
    static constexpr std::string_view api_notice = "api/notice/lists";
    static constexpr std::string_view api_user_login = "api/user/login";
    static constexpr std::string_view api_social_login = "api/user/social_login";
    static constexpr std::string_view api_get_user_info = "api/user/get_user_info";
    static constexpr std::string_view api_update_user_info = "api/user/update_user_info";
    static constexpr std::string_view api_giftcode_get = "api/giftcode/getcode";
    static constexpr std::string_view api_di_up = "api/di/up";
    static constexpr std::string_view api_adtrack = "api/user/adtrack";
    static constexpr std::string_view api_feedback = "api/feedback/up";
    static constexpr std::string_view api_phone_code = "api/user/code";
    static constexpr std::string_view api_if_bind = "api/user/ifbind";
    static constexpr std::string_view api_bind = "api/user/bind";
    static constexpr std::string_view api_unbind = "api/user/unbind";
    static constexpr std::string_view api_qlist = "api/qlist/getlist";
    static constexpr std::string_view api_batch = "api/stat/batch";
    static constexpr std::string_view api_id_auth = "api/user/id_auth";
};

}  // namespace tarvo

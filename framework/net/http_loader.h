// Web requests against an ordered list of hosts. Each host gets `retryCount` attempts under one
// time-out, then the next is asked; the error callback runs only when the last has failed. All
// callbacks run on the main thread, and a restart abandons the requests.
#pragma once

#include "engine/content/bundle.h"
#include "engine/http/url.h"
#include "framework/core/prelude.h"

namespace tarvo {

class HTTPLoader final : public Object {
public:
    using Hosts = std::optional<std::vector<std::string>>;
    // Joined to each host. Without one, the host is the whole address.
    using Api = std::optional<std::string>;

    static void Describe(Class<HTTPLoader>& c);

    // A POST if there is a form. Scripts give it as a table of names and values.
    static void LoadString(const Hosts& hosts, const Api& api, const std::optional<HttpForm>& form,
                           Action<std::string> rst, Action<> error);
    static void LoadBytes(const Hosts& hosts, const Api& api, Action<Bytes> rst, Action<> error);
    static void LoadAssetBundle(const Hosts& hosts, const Api& api,
                                Action<std::shared_ptr<Bundle>> rst, Action<> error);
    // Replaces `to` with a whole file or not at all.
    static void DownloadTo(const Hosts& hosts, const Api& api, std::string to, Action<> suc,
                           Action<> error);

    static inline int retryCount = 3;
    // In milliseconds of the game clock.
    static inline int timeout = 8000;
};

}  // namespace tarvo

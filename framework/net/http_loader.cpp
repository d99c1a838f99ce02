#include "framework/net/http_loader.h"

#include <fmt/core.h>

#include "engine/base/files.h"
#include "engine/base/random.h"
#include "engine/http/request.h"
#include "engine/reflect/class.h"
#include "framework/core/sington_mng.h"
#include "framework/core/weak_network.h"

namespace tarvo {
namespace {

// Leaves `body` empty if the host fails or runs out of time.
Routine AskHost(HttpOptions options, std::optional<Bytes>& body) {
    const double deadline = Time::Now() + HTTPLoader::timeout / 1000.0;
    const std::chrono::milliseconds allowed(HTTPLoader::timeout);
    options.responseTimeout = options.readTimeout = std::max(options.responseTimeout, allowed);

    for (int attempt = 0; attempt < HTTPLoader::retryCount; ++attempt) {
        HttpRequest request(options);
        co_await request.Finish(deadline);
        if (!request.IsDone()) co_return;
        if (isSimualteWeakNet) {
            const double delay = Random::Range(0, 3);
            const double left = deadline - Time::Now();
            co_await Seconds(std::min(delay, left));
            if (delay > left) co_return;
        }
        HttpResponse response = request.Take();
        if (response.error.empty()) {
            body = std::move(response.body);
            co_return;
        }
        Log::Error(fmt::format("{} | {}", response.error, options.url));
        if (Time::Now() >= deadline) co_return;
    }
}

Routine AskHosts(std::vector<std::string> hosts, HTTPLoader::Api api, HttpOptions options,
                 Action<Bytes> success, Action<> error) {
    for (const std::string& host : hosts) {
        options.url = api ? JoinUrl(host, *api) : host;
        std::optional<Bytes> body;
        co_await AskHost(options, body);
        if (body) co_return success(std::move(*body));
    }
    error();
}

void Load(const HTTPLoader::Hosts& hosts, const HTTPLoader::Api& api, HttpOptions options,
          Action<Bytes> success, Action<> error) {
    if (!hosts || hosts->empty()) {
        if (!error) throw Error("there is no host to ask");
        return error();
    }
    YieldHelper::StartYield(
        AskHosts(*hosts, api, std::move(options), std::move(success), std::move(error)));
}

// How a failure after the transfer names its request.
std::string NameOfRequest(const HTTPLoader::Hosts& hosts, const HTTPLoader::Api& api) {
    return hosts && !hosts->empty() ? fmt::format("{}/{}", hosts->front(), api.value_or("")) : "";
}

using ScriptForm = std::map<std::string, Value>;

HttpForm FormOf(const ScriptForm& fields) {
    HttpForm form;
    for (const auto& [name, value] : fields) {
        const bool isInteger = value.GetKind() == Kind::Integer;
        form.emplace_back(
            name, isInteger ? std::to_string(value.AsInteger()) : std::string(value.AsText()));
    }
    return form;
}

}  // namespace

void HTTPLoader::Describe(Class<HTTPLoader>& c) {
    c.Summary(
         "Web requests against an ordered list of hosts: each host gets retryCount attempts within "
         "one time-out, then the next is asked; callbacks run on the main thread, and the error "
         "callback only when the last host has failed or the list is empty. An answer with a "
         "status outside 200 to 299 is a failure. The error callback is given no reason, so a "
         "script cannot tell a host that is down from one that refuses or is too slow; the log "
         "has an error line for each failed attempt, with its reason and address.")
        .Constructor<>("does nothing; the loads are static")
        .Field("retryCount", &retryCount, "attempts per host, 3 at first")
        .Field("timeout", &timeout,
               "the milliseconds of game time that all attempts at one host share, 8000 at first")
        .Static(
            "LoadString",
            [](const Hosts& hosts, const Api& api, const std::optional<ScriptForm>& fields,
               Action<std::string> rst, Action<> error) {
                const auto form = fields ? std::optional(FormOf(*fields)) : std::nullopt;
                LoadString(hosts, api, form, std::move(rst), std::move(error));
            },
            "asks (hosts, path, form, success, error) with a GET, or with a POST of the form (a "
            "table of names to texts or integers); success gets the answer as text; each host is "
            "joined to the path with one \"/\", or without a path is the whole address")
        .Static("LoadBytes", &LoadBytes,
                "asks (hosts, path, success, error) with a GET; success gets the answer's bytes")
        .Static("LoadAssetBundle", &LoadAssetBundle,
                "asks (hosts, path, success, error) with a GET; success gets the answer opened as "
                "a bundle, and one that does not open is logged and goes to error")
        .Static("DownloadTo", &DownloadTo,
                "fetches (hosts, path, file, success, error) as LoadBytes does and writes the "
                "file, making its folder; it is replaced whole or not at all");
}

void HTTPLoader::LoadString(const Hosts& hosts, const Api& api, const std::optional<HttpForm>& form,
                            Action<std::string> rst, Action<> error) {
    HttpOptions options;
    if (form) options.form = EncodeForm(*form);
    const auto decode = [rst](Bytes body) { rst(DecodeText(body)); };
    Load(hosts, api, std::move(options), decode, std::move(error));
}

void HTTPLoader::LoadBytes(const Hosts& hosts, const Api& api, Action<Bytes> rst, Action<> error) {
    Load(hosts, api, {}, std::move(rst), std::move(error));
}

void HTTPLoader::LoadAssetBundle(const Hosts& hosts, const Api& api,
                                 Action<std::shared_ptr<Bundle>> rst, Action<> error) {
    const auto open = [=, name = NameOfRequest(hosts, api)](Bytes body) {
        std::shared_ptr<Bundle> bundle;
        try {
            bundle =
                std::make_shared<Bundle>(Bundle::Index(Archive::OpenZip(std::move(body), name)));
        } catch (const Error& failure) {
            Log::Error(failure.what());
            return error();
        }
        rst(std::move(bundle));
    };
    LoadBytes(hosts, api, open, error);
}

void HTTPLoader::DownloadTo(const Hosts& hosts, const Api& api, std::string to, Action<> suc,
                            Action<> error) {
    const auto save = [=, name = NameOfRequest(hosts, api)](Bytes body) {
        try {
            CreateFolderOf(to);
            WriteFile(to, body);
            if (!suc) throw Error("there is no success callback");
            suc();
        } catch (const std::exception& failure) {
            Log::Warning(fmt::format("{} | {}", failure.what(), name));
            error();
        }
    };
    LoadBytes(hosts, api, save, error);
}

}  // namespace tarvo

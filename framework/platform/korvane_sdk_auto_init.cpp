#include "framework/platform/korvane_sdk_auto_init.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/content/bundle.h"
#include "engine/reflect/class.h"

namespace tarvo {

void KorvaneSDKAutoInit::Describe(Class<KorvaneSDKAutoInit>& c) {
    c.Base<Asset>()
        .Summary(
            "The start-up of one outside service, a data asset in the built-in resources' folder "
            "\"KorvaneSDKAutoInit\"; all of them start once, before the scripts, which wait "
            "until every one has reported.")
        .Field("order", &KorvaneSDKAutoInit::order,
               "where it starts among the others, lowest first; they all run side by side");
}

void KorvaneSDKAutoInit::Init(Action<> finish) {
    std::vector<std::shared_ptr<KorvaneSDKAutoInit>> sdks;
    for (const auto& asset :
         Resources::LoadAll("KorvaneSDKAutoInit", &TypeOf<KorvaneSDKAutoInit>())) {
        sdks.push_back(std::static_pointer_cast<KorvaneSDKAutoInit>(asset));
    }
    if (sdks.empty()) return finish();
    std::ranges::stable_sort(sdks, {}, &KorvaneSDKAutoInit::order);

    const auto count = std::make_shared<std::size_t>(sdks.size());
    for (std::size_t i = 0; i < sdks.size(); ++i) {
        const std::string sdk = sdks[i]->ToString();
        Log::Message(
            fmt::format("[SDK Init]{} count:{} cur:{} tot:{}", sdk, *count, i, sdks.size()));
        // An SDK that reports twice must not stand in for one that is still starting.
        const Action<> done = [count, sdk, finish, reported = false]() mutable {
            if (std::exchange(reported, true)) return;
            Log::Message(fmt::format("[SDK DoInit]{} count:{}", sdk, --*count));
            if (*count == 0) finish();
        };
        // One that fails to start has reported too: the game can run without it.
        if (!Succeeds([&] { sdks[i]->DoInit(done); })) done();
    }
}

}  // namespace tarvo

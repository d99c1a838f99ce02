// The social network's sign-in SDK. Its callbacks come on the main thread.
#pragma once

#include <optional>
#include <vector>

#include "engine/base/callback.h"
#include "engine/ports/port.h"

namespace tarvo::engine {

struct SocialLoginResult {
    std::string error;
    bool cancelled = false;
    // JSON. It carries the access token, so it must never be logged.
    std::string raw;
};

class SocialLogin : public Port<SocialLogin> {
public:
    static constexpr const char* kName = "social sign-in SDK";

    using Answer = Action<const std::optional<SocialLoginResult>&>;

    // `gameShown` hears when the SDK's own screens hide the game and show it again.
    virtual void Initialize(Action<> initialized, Action<bool> gameShown) = 0;
    virtual bool IsInitialized() = 0;

    virtual void LogIn(const std::vector<std::string>& readPermissions, Answer answer) = 0;
    virtual void LogOut() = 0;
    virtual bool IsLoggedIn() = 0;
    // Whom the current access token belongs to, if there is one.
    virtual std::optional<std::string> TokenUserId() = 0;

    virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
};

}  // namespace tarvo::engine

// The prompt that stands between a phone and the GM console. Once the access code has been typed,
// it stays away for good on that installation.
#pragma once

#include "framework/core/sington_mng.h"

namespace tarvo {

class GMPasswordCheck final : public Component, public ISington {
public:
    static void Describe(Class<GMPasswordCheck>& c);

    // From the build's settings. Without one the prompt never opens.
    static std::optional<std::string> GMPassword;

    static GMPasswordCheck& Instance() { return SingtonMng::GetMonoDontDestroy<GMPasswordCheck>(); }

    // Calls back at once off a phone, or if the code has been given before.
    void CheckPassword(Action<> callback);

    void SingtonInit() override;
    void OnGui() override;

private:
    void Dismiss();

    std::string inputText;
    Action<> callback_;
};

}  // namespace tarvo

// What a Linux computer can tell of itself and do for an app.
#pragma once

#include "engine/ports/device.h"
#include "framework/core/prelude.h"

namespace tarvo {

class DesktopDevice final : public Device {
public:
    // Without a window there is no system clipboard, and the text stays within the process.
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;

    std::optional<std::string> HardwareAddress() override;

private:
    std::string clipboard_;
};

// The user's language and country, as in "en" and "US".
struct UserLocale {
    static UserLocale Current();

    std::string language;
    std::string country;
};

// Fills in App's operating system, device model and language.
void DescribeThisComputer();

}  // namespace tarvo

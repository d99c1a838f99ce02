// What the operating system offers besides its Java layer.
#pragma once

#include <optional>
#include <string>

#include "engine/ports/port.h"

namespace tarvo::engine {

class Device : public Port<Device> {
public:
    static constexpr const char* kName = "device services";

    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;

    // Of the first network interface, as hexadecimal digits; nothing if there is no interface.
    virtual std::optional<std::string> HardwareAddress() = 0;
};

}  // namespace tarvo::engine

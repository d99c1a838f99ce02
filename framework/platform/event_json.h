// The JSON objects in which scripts describe events and SDKs answer. Include this header from
// source files only.
#pragma once

#include "engine/content/json.h"
#include "framework/core/prelude.h"

namespace tarvo {

// An Error for anything but an object.
Json ParseJsonObject(std::string_view text);

// A value as the SDKs are given it: text without quotes, "True", "2.5". An Error for null.
std::string ParameterText(const std::string& name, const Json& value);

}  // namespace tarvo

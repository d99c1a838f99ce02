#include "framework/platform/event_json.h"

#include <fmt/core.h>

namespace tarvo {

Json ParseJsonObject(std::string_view text) {
    Json json = ParseJson(text);
    if (!json.is_object()) throw Error("expected a JSON object");
    return json;
}

std::string ParameterText(const std::string& name, const Json& value) {
    if (value.is_null()) throw Error(fmt::format("the parameter '{}' is null", name));
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    if (value.is_number_float()) return fmt::format("{:.15G}", value.get<double>());
    return ToText(value);
}

}  // namespace tarvo

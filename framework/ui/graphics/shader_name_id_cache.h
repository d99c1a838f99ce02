// Shader property ids by name, each looked up once.
#pragma once

#include <map>

#include "engine/render/property_block.h"
#include "framework/core/prelude.h"

namespace tarvo {

class ShaderNameIDCache {
public:
    static PropertyId GetID(std::string_view key) {
        const auto known = map.find(key);
        return (known != map.end() ? known : map.emplace(key, key).first)->second;
    }

private:
    static inline std::map<std::string, PropertyId, std::less<>> map;
};

}  // namespace tarvo

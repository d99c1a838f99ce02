// The attribution SDK, which ties installs and purchases to campaigns.
#pragma once

#include <optional>
#include <vector>

#include "engine/ports/port.h"

namespace tarvo::engine {

class SceneObject;

struct AttributionConfig {
    std::string appToken;
    bool isProduction = false;
    bool suppressesLogging = false;
    bool sendsInBackground = false;
};

struct AttributionEvent {
    struct Revenue {
        double amount = 0;
        std::string currency;
        std::string transactionId;
    };

    std::string token;
    std::optional<Revenue> revenue;
    std::vector<std::pair<std::string, std::string>> partnerParameters;
};

class Attribution : public Port<Attribution> {
public:
    static constexpr const char* kName = "attribution SDK";

    // The SDK puts its component, if it needs one, on `host`.
    virtual void Start(SceneObject& host, const AttributionConfig& config) = 0;
    virtual void Track(const AttributionEvent& event) = 0;
};

}  // namespace tarvo::engine

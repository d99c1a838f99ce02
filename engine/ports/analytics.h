// The analytics SDK.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "engine/ports/port.h"

namespace tarvo::engine {

struct AnalyticsParameter {
    std::string name;
    // The alternative matters as well as the number: a double and a std::int64_t stay distinct
    // until the implementation reads them.
    std::variant<std::string, double, std::int64_t> value;

    // Compares the held alternative before its value, so a double 1.0 and an integer 1 are
    // unequal.
    bool operator==(const AnalyticsParameter&) const = default;
};

class Analytics : public Port<Analytics> {
public:
    // Get puts this into its error when nothing is installed: "this build has no analytics SDK".
    static constexpr const char* kName = "analytics SDK";

    // The service's standard events and their parameters. An implementation whose SDK spells them
    // otherwise translates.
    static constexpr const char* kPurchase = "purchase";
    static constexpr const char* kAdImpression = "ad_impression";
    static constexpr const char* kTransactionId = "transaction_id";
    static constexpr const char* kAffiliation = "affiliation";
    static constexpr const char* kCurrency = "currency";
    static constexpr const char* kValue = "value";
    static constexpr const char* kQuantity = "quantity";
    static constexpr const char* kAdPlatform = "ad_platform";
    static constexpr const char* kAdSource = "ad_source";
    static constexpr const char* kAdFormat = "ad_format";
    static constexpr const char* kAdUnitName = "ad_unit_name";

    // The parameters keep their order, and nothing in the list's type stops a name from coming
    // twice.
    virtual void LogEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace tarvo::engine

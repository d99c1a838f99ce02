/*
 * Runs FormatComposite over a table of formats, each with one argument and the exact text it must
 * give, then over malformed formats that must throw Error. Every call passes a single argument, so
 * index 0 is the only one that exists and "{1}" is an error.
 */
#include "engine/base/composite_format.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/base/error.h"

namespace tarvo::engine {
namespace {

TEST(CompositeFormatTest, NumbersTakeTheirEnUsForms) {
    // Rounding takes halves away from zero: two commas before the point divide 2,450,000 by a
    // million, and 2.45 becomes "2.5". A section is chosen by the rounded value, so 0.2 under "+0"
    // counts as zero and gives "nil".
    const struct {
        const char* format;
        FormatArgument value;
        const char* expected;
    } cases[] = {
        {"{{{0}}}", 5, "{5}"},
        {"[{0,4}|{0,-4}]", -7, "[  -7|-7  ]"},
        {"{0,3:F1}", "é", "  é"},
        {"{0}", 0.1f, "0.1"},
        {"{0}", 1e20, "1E+20"},
        {"{0:D5}", -42, "-00042"},
        {"{0:D}", 0, "0"},
        {"{0:F1}", 999.95f, "1000.0"},
        {"{0:F1}", 0.25, "0.3"},
        {"{0:F}", -0.001, "0.00"},
        {"{0:N0}", std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
        {"{0:n}", 1200, "1,200.00"},
        {"{0:X4} {0:x}", 42, "002A 2a"},
        {"{0:X}", -1, "FFFFFFFF"},
        {"{0:P1}", 0.1234, "12.3%"},
        {"{0:0%}", 0.005f, "1%"},
        {"{0:0%}", std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {"{0:#,##0.0#}", 1234567.5, "1,234,567.5"},
        {"{0:#.##}|{0:00.000}", 0.05, ".05|00.050"},
        {"{0:0,,.0}m", 2'450'000, "2.5m"},
        {"{0:00:00}", 905, "09:05"},
        {"{0:'No.'\\#0}", 12, "No.#12"},
        {"{0:+0;(0);nil}", -3, "(3)"},
        {"{0:+0;(0);nil}", 0.2, "nil"},
    };
    for (const auto& [format, value, expected] : cases) {
        EXPECT_EQ(FormatComposite(format, {value}), expected) << format;
    }
}

TEST(CompositeFormatTest, AMalformedFormatIsAnError) {
    // "{0:D}" is here because D takes only integers and the argument is 1.5.
    for (const char* format : {"{", "}", "{}", "{1}", "{-1}", "{0,}", "{0,99999999}", "{0:Q}",
                               "{0:D}", "{0:F100}", "{0:F99999999999}"}) {
        EXPECT_THROW(FormatComposite(format, {1.5}), Error) << format;
    }
}

}  // namespace
}  // namespace tarvo::engine

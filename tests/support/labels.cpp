#include "tests/support/labels.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace tarvo {
namespace {

// Filled by the constructors of namespace-scope labels, in whatever order they run.
std::multimap<std::string, std::string, std::less<>>& Labels() {
    static std::multimap<std::string, std::string, std::less<>> labels;
    return labels;
}

}  // namespace

TestLabel::TestLabel(std::string_view suite, std::string_view label) {
    Labels().emplace(suite, label);
}

const std::multimap<std::string, std::string, std::less<>>& TestLabels() { return Labels(); }

std::string ListTestLabels() {
    std::string listed;
    std::set<std::string, std::less<>> unseen;
    for (const auto& [suite, label] : Labels()) unseen.insert(suite);
    const testing::UnitTest& tests = *testing::UnitTest::GetInstance();
    for (int i = 0; i < tests.total_test_suite_count(); ++i) {
        const testing::TestSuite& suite = *tests.GetTestSuite(i);
        // A parameterised suite is named "Prefix/Suite".
        std::string_view name = suite.name();
        name = name.substr(name.find('/') + 1);
        const auto [first, last] = Labels().equal_range(name);
        if (first == last) continue;
        unseen.erase(std::string(name));
        std::string labels;
        for (auto label = first; label != last; ++label)
            labels += (labels.empty() ? "" : ";") + label->second;
        for (int j = 0; j < suite.total_test_count(); ++j) {
            listed += std::string(suite.name()) + "." + suite.GetTestInfo(j)->name() + " " +
                      labels + "\n";
        }
    }
    // A label for a suite that is not there, misspelt or renamed, would quietly label nothing.
    if (!unseen.empty()) throw std::runtime_error("no suite is named " + *unseen.begin());
    return listed;
}

}  // namespace tarvo

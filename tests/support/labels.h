// Labels that tests give themselves, beside their own definitions, for ctest to pick them by:
//
//   TEST(MemoryBomb, AHugePictureIsAnError) { ... }
//   const TestLabel kMemoryBombStartsThreads("MemoryBomb", kStartsThreads);
//
// labels every test of the suite. The test program lists them (`tarvo-tests --list-labels`), and
// ctest gives them to the tests that it finds, so `ctest -L threads` runs those that start threads.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tarvo {

// A test that starts a thread of its own, or code that does, also runs under the thread sanitizer.
inline constexpr std::string_view kStartsThreads = "threads";

struct TestLabel {
    TestLabel(std::string_view suite, std::string_view label);
};

// Each labelled suite with its labels.
const std::multimap<std::string, std::string, std::less<>>& TestLabels();

// "Suite.Test label" lines for every test that the program holds and that has a label. An error for
// a label whose suite the program does not hold.
std::string ListTestLabels();

}  // namespace tarvo

// The test program. Besides GoogleTest's own flags, `--list-labels` lists the labels that tests
// give themselves, for ctest.

#include <gmock/gmock.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string_view>

#include "tests/support/labels.h"

int main(int argc, char** argv) {
    // No test shows anything on the desktop of whoever runs it: a file chooser that a script sweep
    // opened there would wait for an answer for good. A test that needs a display starts its own.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(name);
    testing::InitGoogleMock(&argc, argv);
    if (argc == 2 && std::string_view(argv[1]) == "--list-labels") {
        try {
            std::cout << tarvo::ListTestLabels();
            return 0;
        } catch (const std::exception& failure) {
            std::cerr << failure.what() << "\n";
            return 1;
        }
    }
    return RUN_ALL_TESTS();
}

// The test program. Besides GoogleTest's own flags, `--list-labels` lists the labels that tests
// give themselves, for ctest.

#include <gmock/gmock.h>

#include <exception>
#include <iostream>
#include <string_view>

#include "tests/support/labels.h"

int main(int argc, char** argv) {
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

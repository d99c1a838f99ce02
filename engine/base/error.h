// The exception by which anything in Tarvo reports a failure. Its message is written for the game
// programmer who will read it in the log or get it as a script error.
#pragma once

#include <stdexcept>

namespace tarvo::engine {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tarvo::engine

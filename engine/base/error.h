// The exception by which anything in Tarvo reports a failure. Its message is written for the game
// programmer who will read it in the log or get it as a script error.
#pragma once

#include <stdexcept>
#include <string>

namespace tarvo::engine {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Gives what `step` gives. What it throws is thrown again with `subject`, a file say, in front.
template <class Step>
auto NamingFailure(const std::string& subject, Step&& step) {
    try {
        return step();
    } catch (const std::exception& failure) {
        throw Error(subject + ": " + failure.what());
    }
}

}  // namespace tarvo::engine

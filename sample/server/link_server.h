// The sample's game server, on the loopback interface: it greets each client with a seed of its own
// and sends every packet back.
#pragma once

#include <memory>

namespace tarvo::sample {

class LinkServer {
public:
    // With 0 the system picks the port. Throws if the port is taken.
    explicit LinkServer(int port = 0);
    ~LinkServer();

    int Port() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tarvo::sample

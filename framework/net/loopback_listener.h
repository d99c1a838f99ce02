// Takes TCP connections from this device only. It has no thread: its owner asks it once a frame.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace tarvo {

struct TcpClient;

class LoopbackListener {
public:
    struct Accepted {
        // Must not outlive the listener.
        std::shared_ptr<TcpClient> client;
        // "127.0.0.1:50312"
        std::string peer;
    };

    // With 0 the system picks the port. Throws if the port is taken.
    explicit LoopbackListener(int port);
    ~LoopbackListener();

    int Port() const;
    // Nothing while nobody is waiting.
    std::optional<Accepted> Accept();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tarvo

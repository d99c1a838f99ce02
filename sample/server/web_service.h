// The sample's web server, on the loopback interface:
//
//   GET  /update/NAME          a file of the update folder, whole or from an offset
//   POST /api/stat/prelogin    a tracking event; 403 unless its signature is right
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tarvo::sample {

struct WebSettings {
    // With 0 the system picks one.
    int port = 0;
    std::string updateFolder;
    // Transfers of this file break off halfway, until a client has resumed one.
    std::string cutFile;
    std::string clientKey;
};

class WebService {
public:
    // Throws if the port is taken.
    explicit WebService(WebSettings settings);
    ~WebService();

    int Port() const;
    std::string Url() const;

    // What has happened so far: "resumed NAME at 500", "tracked Begin", "bad signature".
    std::vector<std::string> Journal() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tarvo::sample

/*
 * Runs the link server and the web server together until SIGINT or SIGTERM arrives. Both work on
 * threads of their own, so the main thread only waits, and leaving ServeUntilStopped destroys them
 * in reverse order. The exit status is 0 after a stop or a request for help, 2 for wrong usage and
 * 1 for any other failure.
 */
#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <csignal>

#include "engine/base/files.h"
#include "framework/core/prelude.h"
#include "sample/server/link_server.h"
#include "sample/server/web_service.h"

namespace tarvo::sample {
namespace {

void ServeUntilStopped(int linkPort, const WebSettings& settings, const std::string& portsFile) {
    // Blocked before any thread starts, so that only the wait below receives them.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    // A thread inherits the mask of the one that creates it, so the servers' threads have both
    // signals blocked too.
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    const LinkServer link(linkPort);
    const WebService web(settings);
    // Doubled braces stand for single ones: ports 4000 and 4001 give {"link": 4000, "http": 4001}.
    const std::string ports = fmt::format(R"({{"link": {}, "http": {}}})", link.Port(), web.Port());
    Log::Message("listening on 127.0.0.1: " + ports);
    // Both ports are open by now, so whoever waits for this file can connect as soon as it is
    // complete.
    if (!portsFile.empty()) WriteFile(portsFile, AsBytes(ports + "\n"));

    int signal = 0;
    sigwait(&stops, &signal);
}

}  // namespace
}  // namespace tarvo::sample

int main(int argc, char** argv) {
    int linkPort = 0;
    tarvo::sample::WebSettings web;
    std::string portsFile;

    CLI::App app(
        "The sample game's server: echoes packets, serves updates, takes tracking events.");
    // The range also keeps LinkServer's cast to 16 bits from changing the number.
    const CLI::Range port(0, 65535);
    app.add_option("--link-port", linkPort, "Of the game link (default: any free one)")
        ->check(port);
    app.add_option("--http-port", web.port, "Of the web server (default: any free one)")
        ->check(port);
    app.add_option("--ports-file", portsFile, "Gets both ports, as JSON, once they are open");
    app.add_option("--update", web.updateFolder, "The folder to serve under /update/")
        ->check(CLI::ExistingDirectory);
    app.add_option("--cut", web.cutFile, "An update file that breaks off halfway until resumed");
    app.add_option("--client-key", web.clientKey, "The key that tracking events are signed with");
    try {
        app.parse(argc, argv);
        tarvo::sample::ServeUntilStopped(linkPort, web, portsFile);
    } catch (const CLI::ParseError& usage) {
        // This handler must come first, as a ParseError is a std::exception too. A request for
        // help also arrives here, with exit code 0.
        return app.exit(usage) == 0 ? 0 : 2;
    } catch (const std::exception& failure) {
        tarvo::Log::Error(failure.what());
        return 1;
    }
}

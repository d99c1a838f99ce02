/*
 * Reads the command line, runs the packer once and turns the outcome into an exit status: 0 for
 * success or a request for help, 1 when packing throws, 2 for wrong usage.
 */
#include <CLI/CLI.hpp>
#include <iostream>

#include "engine/scene/frame.h"
#include "pack/packer.h"

int main(int argc, char** argv) {
    tarvo::PackOptions options;
    CLI::App command("Builds an app's source folder into an app that the player tarvo can run.",
                     "tarvo-pack");
    command.add_option("SOURCE", options.source, "The folder with app.json and scripts/")
        ->required();
    command.add_option("APP", options.app, "The folder to install the app in")->required();
    command.add_option("--update", options.update, "Also write the files of a content update here")
        ->type_name("DIR");
    try {
        command.parse(argc, argv);
    } catch (const CLI::ParseError& usage) {
        // The call also prints the help or the usage error.
        return command.exit(usage) == 0 ? 0 : 2;
    }

    int status = 0;
    try {
        tarvo::Pack(options);
    } catch (const std::exception& refusal) {
        std::cerr << "tarvo-pack: " << refusal.what() << '\n';
        status = 1;
    }
    // Reached after a failed pack too, as the exception has been caught by then.
    tarvo::engine::Frame::Shutdown();
    return status;
}

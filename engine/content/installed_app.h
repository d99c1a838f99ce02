// An app as tarvo-pack leaves it and the player finds it:
//
//   app.json        its name, identifier and version
//   resources.zip   the built-in resources, scenes among them
//   data/           the shipped data folder
#pragma once

#include <string>
#include <string_view>

namespace tarvo::engine {

struct InstalledApp {
    static constexpr std::string_view kManifest = "app.json";
    static constexpr std::string_view kResources = "resources.zip";
    static constexpr std::string_view kShippedFolder = "data";

    // Fills App in, but for its data folder, and mounts the resources. Whatever is missing or
    // damaged is an Error that names the file.
    static void Open(const std::string& folder);

    // The built-in resource that holds a scene.
    static std::string SceneName(int index);

    // Puts a scene's objects into the world. A scene is a template; a root that has no components
    // only lists the scene's objects and is left out.
    static void BuildScene(int index);
};

}  // namespace tarvo::engine

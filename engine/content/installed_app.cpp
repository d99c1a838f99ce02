/*
 * Reads an app's manifest into App, mounts its archive as the built-in resources and sets the
 * builder that copies a numbered scene into the world. Open must come before BuildScene, which
 * loads from what Open mounted.
 */
#include "engine/content/installed_app.h"

#include <filesystem>

#include "engine/base/files.h"
#include "engine/content/bundle.h"
#include "engine/content/json.h"
#include "engine/content/object_template.h"
#include "engine/reflect/class.h"
#include "engine/scene/app.h"
#include "engine/scene/scene.h"

namespace tarvo::engine {

void InstalledApp::Open(const std::string& folder) {
    App::appFolder = std::filesystem::weakly_canonical(std::filesystem::absolute(folder));
    App::shippedFolder = JoinPath(App::appFolder, kShippedFolder);

    const std::string manifestPath = JoinPath(folder, kManifest);
    const std::string text = ReadTextFile(manifestPath);
    NamingFailure(manifestPath, [&] {
        const Json manifest = ParseJson(text);
        // Name and version are required, as `at` throws without them; the identifier falls back to
        // the name.
        App::name = manifest.at("name");
        App::version = manifest.at("version");
        App::identifier = manifest.value("identifier", App::name);
    });
    Resources::Mount(Archive::OpenZip(JoinPath(folder, kResources)));
    Scene::SetBuilder(&BuildScene);
}

std::string InstalledApp::SceneName(int index) { return "scenes/" + std::to_string(index); }

void InstalledApp::BuildScene(int index) {
    const auto scene = Resources::Load<SceneObject>(SceneName(index));
    if (!scene) throw Error("the app has no scene " + std::to_string(index) + " that can be read");
    if (scene->Components().size() > 1) {
        Instantiate(*scene);
        return;
    }

    // Copied as one tree, so that its objects may refer to each other; under a dormant holder, so
    // that none comes to life before it stands where it will stay.
    SceneObject& holder = SceneObject::Create("holder");
    holder.SetTemplate(true);
    const auto listed = Instantiate(*scene, &holder.GetTransform()).GetTransform().Children();
    std::vector<Ref<SceneObject>> roots;
    // Walks a copy, since SetParent changes the holder's list of children.
    for (Transform* root : std::vector(listed.begin(), listed.end())) {
        // Made dormant itself before it leaves the dormant holder, or it would wake while others
        // are still to be moved.
        root->GetSceneObject().SetTemplate(true);
        root->SetParent(nullptr, false);
        roots.push_back(root->GetSceneObject());
    }
    DestroyNow(holder);
    // Waking one root may destroy a later one, so each Ref is tested first.
    for (const Ref<SceneObject> root : roots) {
        if (root) root->SetTemplate(false);
    }
}

}  // namespace tarvo::engine

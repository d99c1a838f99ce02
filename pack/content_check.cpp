/*
 * Reads the built-in content and the main asset of each bundle with a hook on the template reader,
 * so that mistakes are refused with their place. Built-in content comes first: its sprite
 * references get their atlas names, it is mounted, and the layers of the UI root are taken from it
 * for the checks on later templates. Then each bundle is read, noted if it holds a window or a
 * skeleton, and asked for its needs, from which the full dependency sets are worked out.
 */
#include "pack/content_check.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/base/files.h"
#include "engine/base/near_names.h"
#include "engine/base/scope_exit.h"
#include "engine/content/authored_reader.h"
#include "engine/content/bundle.h"
#include "engine/content/json.h"
#include "engine/content/object_template.h"
#include "engine/reflect/type.h"
#include "engine/ui/events/wired_event.h"
#include "framework/ui/controls/mediator.h"
#include "framework/ui/controls/ui_layers.h"

namespace tarvo {
namespace {

using Bundles = std::map<std::string, std::shared_ptr<Bundle>>;
using Reader = AuthoredReader;

constexpr const char* kUiRoot = "UIRoot";

// Scripts look references up by name, and a name without a reference is an error then. The open
// and close animations read their references alone, and need no names.
void CheckNamedReferences(const ReferGameObjects& refer, const std::string& place) {
    const std::size_t names = refer.names.size();
    const std::size_t references = refer.monos ? refer.monos->size() : 0;
    // An animation is let off only while it has no names at all; with 1 name for 2 references it
    // is refused like the rest.
    const bool isAnimation = dynamic_cast<const MediatorAnim*>(&refer) && names == 0;
    if (names == references || isAnimation) return;
    // The longer list is blamed: 3 names for 2 references point at "names".
    Reader::Refuse(
        Reader::PlaceOf(place, names > references ? "names" : "monos"),
        fmt::format("{} names for {} references in monos: they go in pairs", names, references));
}

// Those that the player would log as having no method that takes the event, each time it fires.
void CheckWiredCalls(const Component& component, const std::string& place) {
    for (const WiredEventSite& site : WiredEventSites()) {
        const Type* const owner = FindType(*site.owner);
        // A site whose owner type is not found is passed over without an error.
        if (!owner || !component.GetType().Is(*owner)) continue;
        const std::vector<WiredCall>& calls = site.calls(component);
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const std::string problem = calls[i].Problem(site.parameters);
            if (problem.empty()) continue;
            Reader::Refuse(
                Reader::PlaceOf(Reader::PlaceOf(Reader::PlaceOf(place, site.name), i), "method"),
                problem);
        }
    }
}

// What the player would put up with only to go wrong later. The layers are those of the UI root
// that the app ships or gets, once it has been read.
class TemplateChecks {
public:
    void operator()(const Component& component, const std::string& place) const {
        if (const auto* refer = dynamic_cast<const ReferGameObjects*>(&component))
            CheckNamedReferences(*refer, place);
        if (const auto* path = dynamic_cast<const UIAutoPath*>(&component))
            CheckLayer(*path, place);
        CheckWiredCalls(component, place);
    }

    // The UI root itself is read before its layers are known.
    void ReadLayers(Bundle& resources) {
        std::shared_ptr<SceneObject> root;
        if (resources.Contains(kUiRoot))
            root = std::dynamic_pointer_cast<SceneObject>(resources.Read(kUiRoot, nullptr));
        auto* const component = root ? root->GetComponentInChildren<UIAutoRoot>(true) : nullptr;
        // Without a UI root the list is set but empty, so from then on a template with a layer
        // path is refused.
        layers_ = component ? UIAutoRoot::LayersBelow(component->GetTransform())
                            : std::vector<std::string>();
    }

private:
    void CheckLayer(const UIAutoPath& path, const std::string& place) const {
        if (!layers_ || std::ranges::count(*layers_, path.uiRoot) > 0) return;
        Reader::Refuse(Reader::PlaceOf(place, "uiRoot"),
                       fmt::format("\"{}\" is no layer of the UI root {}{}", path.uiRoot, kUiRoot,
                                   DidYouMean(path.uiRoot, *layers_)));
    }

    // Unset and empty differ: while unset, CheckLayer lets each path pass; an empty list lets none
    // pass.
    std::optional<std::vector<std::string>> layers_;
};

void NameAtlases(Json& json, const Source& source) {
    if (!json.is_structured()) return;
    for (Json& item : json) NameAtlases(item, source);
    // The test for the key must come before the indexing, which would add a null "asset" to an
    // object without one.
    if (!json.is_object() || !json.contains("asset") || !json["asset"].is_string()) return;
    const auto atlas = source.atlasOf.find(json["asset"]);
    // Replaces an "atlas" that the object already has.
    if (atlas != source.atlasOf.end()) json["atlas"] = atlas->second;
}

// A document that is not an object is data for the scripts, and stays as it was written.
void NameAtlases(Bytes& file, const std::string& path, const Source& source) {
    Json json = NamingFailure(path, [&] { return ParseJson(DecodeText(file)); });
    if (!json.is_object()) return;
    NameAtlases(json, source);
    // An object is written back even when it names no sprite of an atlas, so its spacing may
    // change.
    file = ToBytes(ToText(json));
}

void CheckBuiltInContent(Source& source, TemplateChecks& checks) {
    // Must be done before the mount, as the reads below work on the mounted files.
    for (auto& [file, content] : source.resources.files) {
        if (file.ends_with(".json"))
            NameAtlases(content, JoinPath(source.resources.origin, file), source);
    }
    Bundle& resources =
        Resources::Mount(Archive::InMemory(source.resources.files, source.resources.origin));
    // Comes before the other reads, so that their layer paths can be checked.
    checks.ReadLayers(resources);
    for (const std::string& name : resources.AssetNames()) resources.Read(name, nullptr);

    NameAtlases(source.scene, source.scenePath, source);
    NamingFailure(source.scenePath, [&] {
        const auto resolve = [&](const AssetReference& asset) {
            return Bundle::Resolve(asset, &resources);
        };
        // Only the checks made during the read matter here, so the scene is destroyed at once.
        DestroyNow(ReadTemplate(AsText(source.scene), resolve));
    });
}

// Whether the asset is of a class, or is a template whose root has a component of it.
bool IsOrCarries(const Object& asset, std::string_view typeName) {
    // A type name that is not found gives false. For a template the root alone is asked, so a
    // component on a child does not count.
    const Type* const type = FindType(typeName);
    const auto* const root = dynamic_cast<const SceneObject*>(&asset);
    return type && (root ? root->GetComponent(*type) != nullptr : asset.GetType().Is(*type));
}

void AddWithDependencies(const std::string& name,
                         const std::map<std::string, std::vector<std::string>>& direct,
                         std::set<std::string>& all) {
    // A name without an entry in direct is left out. The insert fails for a name already taken,
    // which ends cycles: where a needs b and b needs a, both get the set of a and b.
    if (!direct.contains(name) || !all.insert(name).second) return;
    for (const std::string& next : direct.at(name)) AddWithDependencies(next, direct, all);
}

}  // namespace

ContentFacts CheckContent(Source& source) {
    TemplateChecks checks;
    SetTemplateCheck([&checks](const Component& component, const std::string& place) {
        checks(component, place);
    });
    // Declared after checks, which the hook refers to, so the hook is gone before checks is.
    const ScopeExit unset([] { SetTemplateCheck(nullptr); });
    CheckBuiltInContent(source, checks);

    Bundles bundles;
    // Closes the bundles also when a read throws, and does so while the hook is still set.
    const ScopeExit close([&] {
        for (const auto& [name, bundle] : bundles) bundle->Close(true);
    });
    for (const auto& [name, bundle] : source.bundles) {
        bundles.emplace(name, std::make_shared<Bundle>(
                                  Bundle::Index(Archive::InMemory(bundle.files, bundle.origin))));
    }

    ContentFacts facts;
    std::map<std::string, std::vector<std::string>> direct;
    for (const auto& [name, bundle] : bundles) {
        const std::shared_ptr<Object> asset = bundle->Read(name, nullptr);
        // A bundle must hold an asset of its own name, since that is the one read here.
        if (!asset) throw Error(JoinPath(source.bundles[name].origin, name) + " holds no asset");
        if (IsOrCarries(*asset, "Mediator")) facts.windows.push_back(name);
        if (IsOrCarries(*asset, "SkeletonData")) facts.skeletons.push_back(name);
        // The assignment gives back the stored list, so the loop changes the entry in direct
        // itself. A need for the sprite "coin" of the atlas "icons" becomes "icons", since the
        // atlas is what has to be open.
        for (std::string& need : direct[name] = bundle->NeedsOf(name)) {
            if (source.atlasOf.contains(need)) need = source.atlasOf[need];
        }
    }
    // Follows needs through other bundles, so direct must be complete and this cannot join the
    // loop above. Two sprites of one atlas leave its name there twice, and the set takes it once.
    for (const auto& [name, needs] : direct)
        AddWithDependencies(name, direct, facts.dependencies[name]);
    return facts;
}

}  // namespace tarvo

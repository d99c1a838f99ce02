#include "pack/content_check.h"

#include "engine/base/files.h"
#include "engine/base/scope_exit.h"
#include "engine/content/bundle.h"
#include "engine/content/json.h"
#include "engine/content/object_template.h"
#include "engine/reflect/type.h"

namespace tarvo {
namespace {

using Bundles = std::map<std::string, std::shared_ptr<Bundle>>;

void NameAtlases(Json& json, const Source& source) {
    if (!json.is_structured()) return;
    for (Json& item : json) NameAtlases(item, source);
    if (!json.is_object() || !json.contains("asset") || !json["asset"].is_string()) return;
    const auto atlas = source.atlasOf.find(json["asset"]);
    if (atlas != source.atlasOf.end()) json["atlas"] = atlas->second;
}

void NameAtlases(Bytes& file, const std::string& path, const Source& source) {
    Json json = NamingFailure(path, [&] { return ParseJson(DecodeText(file)); });
    NameAtlases(json, source);
    file = ToBytes(ToText(json));
}

void CheckBuiltInContent(Source& source) {
    for (auto& [file, content] : source.resources.files) {
        if (file.ends_with(".json"))
            NameAtlases(content, JoinPath(source.resources.origin, file), source);
    }
    Bundle& resources =
        Resources::Mount(Archive::InMemory(source.resources.files, source.resources.origin));
    for (const std::string& name : resources.AssetNames()) resources.Read(name, nullptr);

    NameAtlases(source.scene, source.scenePath, source);
    NamingFailure(source.scenePath, [&] {
        const auto resolve = [&](const AssetReference& asset) {
            return Bundle::Resolve(asset, &resources);
        };
        DestroyNow(ReadTemplate(AsText(source.scene), resolve));
    });
}

// Whether the asset is of a class, or is a template whose root has a component of it.
bool IsOrCarries(const Object& asset, std::string_view typeName) {
    const Type* const type = FindType(typeName);
    const auto* const root = dynamic_cast<const SceneObject*>(&asset);
    return type && (root ? root->GetComponent(*type) != nullptr : asset.GetType().Is(*type));
}

void AddWithDependencies(const std::string& name,
                         const std::map<std::string, std::vector<std::string>>& direct,
                         std::set<std::string>& all) {
    if (!direct.contains(name) || !all.insert(name).second) return;
    for (const std::string& next : direct.at(name)) AddWithDependencies(next, direct, all);
}

}  // namespace

ContentFacts CheckContent(Source& source) {
    CheckBuiltInContent(source);

    Bundles bundles;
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
        if (!asset) throw Error(JoinPath(source.bundles[name].origin, name) + " holds no asset");
        if (IsOrCarries(*asset, "Mediator")) facts.windows.push_back(name);
        if (IsOrCarries(*asset, "SkeletonData")) facts.skeletons.push_back(name);
        for (std::string& need : direct[name] = bundle->NeedsOf(name)) {
            if (source.atlasOf.contains(need)) need = source.atlasOf[need];
        }
    }
    for (const auto& [name, needs] : direct)
        AddWithDependencies(name, direct, facts.dependencies[name]);
    return facts;
}

}  // namespace tarvo

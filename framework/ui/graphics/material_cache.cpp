/*
 * Keeps one special material for each combination of textures, mask, gray mode and kind, and
 * shares it among the objects that ask for that combination. GetGraphicMaterial turns the
 * combination into a string key, builds the material from a copy of a default on the first
 * request, and lists the object as a user. ClearMaterial takes one listing back and drops the
 * material with the last, so each successful request needs one matching clear. The defaults and
 * the cache live together in State().
 */
#include <fmt/core.h>

#include <algorithm>

#include "framework/ui/graphics/shader_name_id_cache.h"
#include "framework/ui/graphics/t_effect_utils.h"
#include "framework/ui/graphics/t_pixel_mask.h"

namespace tarvo {
namespace {

constexpr std::string_view kGraphicShader = "UI/VantuGraphic";
constexpr std::string_view kFontShader = "UI/VantuGraphic_Font";

struct Materials {
    std::shared_ptr<Material> _defaultGraphicMaterial;
    std::shared_ptr<Material> _defaultSDFMaterial;
    std::shared_ptr<Material> _defaultSpineMaterial;
    TEffectUtils::MaterialCache managedMaterials;
};

Materials& State() {
    // Allocated once and never deleted, so no destructor runs on the materials at exit.
    static auto* const state = new Materials;
    return *state;
}

int IdOf(const Object* object) {
    // Null and destroyed both give 0, so in a key a dead texture equals no texture, in line with
    // the IsAlive checks.
    return object && !object->IsDestroyed() ? object->InstanceId() : 0;
}

const char* TextOf(bool flag) { return flag ? "True" : "False"; }

void BlendPremultiplied(Material& material) { material.SetFloat("_BlendModeSrc", 1); }

}  // namespace

const std::shared_ptr<Material>& TEffectUtils::DefaultGraphicMaterial() {
    return Material::Keep(State()._defaultGraphicMaterial, kGraphicShader);
}

const std::shared_ptr<Material>& TEffectUtils::DefaultSDFGraphicMaterial() {
    return Material::Keep(State()._defaultSDFMaterial, kFontShader);
}

const std::shared_ptr<Material>& TEffectUtils::DefaultSpineGraphicMaterial() {
    std::shared_ptr<Material>& material = State()._defaultSpineMaterial;
    // The test comes first because Keep fills the slot. Only a material made here gets the blend
    // setting; one that was set from outside stays as it is.
    if (!IsAlive(material)) BlendPremultiplied(*Material::Keep(material, kGraphicShader));
    return material;
}

void TEffectUtils::SetDefaultGraphicMaterial(std::shared_ptr<Material> material) {
    // Affects later copies only; materials already in the cache stay as they were built.
    State()._defaultGraphicMaterial = std::move(material);
}

void TEffectUtils::SetDefaultSDFGraphicMaterial(std::shared_ptr<Material> material) {
    State()._defaultSDFMaterial = std::move(material);
}

void TEffectUtils::SetDefaultSpineGraphicMaterial(std::shared_ptr<Material> material) {
    State()._defaultSpineMaterial = std::move(material);
}

std::shared_ptr<GUIMaterialData> TEffectUtils::GetGraphicMaterial(
    SceneObject& o, const std::shared_ptr<Texture>& alphaTex, const TPixelMask* mask, int gray,
    bool spine, const std::shared_ptr<Texture>& mainTex, bool isSDF,
    const std::shared_ptr<Texture>& selfMask) {
    const bool hasTexture = IsAlive(alphaTex) || IsAlive(mainTex) || IsAlive(selfMask);
    // Only -1 is the default gray: 0 gets a shared material of its own, without a gray keyword.
    if (!hasTexture && !mask && gray == -1 && !spine && !isSDF) return nullptr;

    // An alpha texture with id 12 and gray 1, with nothing else, gives "12_0_0_1_False_0_False".
    const std::string key =
        fmt::format("{}_{}_{}_{}_{}_{}_{}", IdOf(alphaTex.get()), IdOf(mask), IdOf(mainTex.get()),
                    gray, TextOf(isSDF), IdOf(selfMask.get()), TextOf(spine));
    std::shared_ptr<GUIMaterialData>& entry = State().managedMaterials[key];
    if (!entry) {
        // SDF goes before spine if both are set. It has to be a copy, or the keywords and textures
        // below would end up on the default.
        const std::shared_ptr<Material> mat = isSDF   ? DefaultSDFGraphicMaterial()->Copy()
                                              : spine ? DefaultSpineGraphicMaterial()->Copy()
                                                      : DefaultGraphicMaterial()->Copy();
        if (IsAlive(alphaTex)) {
            mat->EnableKeyword("_ALPHASPLIT");
            mat->SetTexture(ShaderNameIDCache::GetID("_AlphaTex"), alphaTex);
        }
        if (mask) mat->EnableKeyword("_MASK");
        if (IsAlive(mainTex)) mat->SetTexture(ShaderNameIDCache::GetID("_MainTex"), mainTex);
        if (gray == 1 || gray == 2) mat->EnableKeyword(gray == 2 ? "_GRAY2" : "_GRAY");
        if (IsAlive(selfMask)) {
            mat->EnableKeyword("_SELF_MASK");
            mat->SetTexture("_SelfMask", selfMask);
        }
        // Needed on the copy as well, since its base may be the SDF default or a spine default set
        // from outside.
        if (spine) BlendPremultiplied(*mat);
        entry = std::make_shared<GUIMaterialData>(GUIMaterialData{key, mat});
    }
    // Duplicates are kept: an object that asks twice must be cleared twice.
    entry->children.emplace_back(o);
    return entry;
}

void TEffectUtils::ClearMaterial(Ref<SceneObject> o,
                                 const std::shared_ptr<GUIMaterialData>& matData) {
    if (!matData) return;
    MaterialCache& cache = State().managedMaterials;
    const auto cached = cache.find(matData->id);
    if (cached == cache.end()) return;
    std::vector<Ref<SceneObject>>& users = matData->children;
    if (const auto user = std::find(users.begin(), users.end(), o); user != users.end()) {
        users.erase(user);
    }
    // The cached entry decides, not matData: if the key has been filled anew since, the newer
    // users keep their material.
    if (!cached->second->children.empty()) return;
    cached->second->mat->DestroyAfterFrame();
    // Without this, the next request for the key would get the destroyed material.
    cache.erase(cached);
}

const TEffectUtils::MaterialCache& TEffectUtils::ManagedMaterials() {
    return State().managedMaterials;
}

}  // namespace tarvo

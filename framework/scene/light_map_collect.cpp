/*
 * Records the lightmap, texture and offset of each renderer under an object, and later gives them
 * back to the renderers that have none. Collect must have filled `data` beforehand; OnStart then
 * restores the light and lays on the normal tint, and SetDarkMode swaps that tint later.
 */
#include "framework/scene/light_map_collect.h"

#include "engine/reflect/class.h"

namespace tarvo {
namespace {

// A record whose renderer is gone counts as not lacking one, so callers may use `render` without a
// check of their own once this is true.
bool LacksLightmap(const LightMapCollectData& record) {
    return record.render && record.render->lightmapIndex < 0;
}

}  // namespace

void LightMapCollectData::Describe(Class<LightMapCollectData>& c) {
    c.Summary("The baked light that one renderer had when its template was made.")
        .Field("render", &LightMapCollectData::render,
               "the renderer that is given the light again, or nil once it is gone")
        .Field("st", &LightMapCollectData::st, "its part of the lightmap: scale x and y, offset")
        .Field("tex", &LightMapCollectData::tex, "the colour texture of its lightmap");
}

void LightMapCollect::Describe(Class<LightMapCollect>& c) {
    c.Base<Component>()
        .Summary(
            "Gives back their baked light to renderers that lost it when their objects were "
            "loaded, with a dark tint at will.")
        .Field("data", &LightMapCollect::data, "the renderers and their baked light")
        .Field("NormalColor", &LightMapCollect::NormalColor, "the tint of the light by day")
        .Field("DarkColor", &LightMapCollect::DarkColor, "the tint in the dark mode")
        .Method("Collect", &LightMapCollect::Collect,
                "fills data from every renderer below that has a lightmap now")
        .Method("SetDarkMode", &LightMapCollect::SetDarkMode,
                "tints the restored light dark, or back to normal");
}

void LightMapCollect::Collect() {
    data.clear();
    for (Renderer* renderer : GetSceneObject().GetComponentsInChildren<Renderer>(true)) {
        if (auto lightmap = renderer->Lightmap()) {
            // Renderers without a lightmap get no record, so nothing is ever restored or tinted on
            // them.
            LightMapCollectData& record = data.emplace_back();
            record.render = renderer;
            record.st = renderer->lightmapScaleOffset;
            record.tex = std::move(lightmap);
        }
    }
}

void LightMapCollect::SetDarkMode(bool dark) {
    for (const LightMapCollectData& record : data) {
        // Asked afresh at each call: the tint reaches a renderer only while its index is negative,
        // and one that still has the scene's own lightmap keeps its colour.
        if (!LacksLightmap(record)) continue;
        record.render->propertyBlock.SetColor("_MainColor", dark ? DarkColor : NormalColor);
    }
}

void LightMapCollect::OnStart() {
    for (const LightMapCollectData& record : data) {
        if (!LacksLightmap(record)) continue;
        record.render->ShowLightmap(record.tex, record.st);
        if (const auto material = record.render->SharedMaterial()) {
            material->EnableKeyword("LIGHTMAP_ON");
        }
    }
    // Comes after the loop, so that restored renderers start with NormalColor.
    SetDarkMode(false);
}

}  // namespace tarvo

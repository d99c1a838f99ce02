#include "framework/scene/light_map_collect.h"

#include "engine/reflect/class.h"

namespace tarvo {
namespace {

bool LacksLightmap(const LightMapCollectData& record) {
    return record.render && record.render->lightmapIndex < 0;
}

}  // namespace

void LightMapCollectData::Describe(Class<LightMapCollectData>& c) {
    c.Field("render", &LightMapCollectData::render)
        .Field("st", &LightMapCollectData::st)
        .Field("tex", &LightMapCollectData::tex);
}

void LightMapCollect::Describe(Class<LightMapCollect>& c) {
    c.Base<Component>()
        .Field("data", &LightMapCollect::data)
        .Field("NormalColor", &LightMapCollect::NormalColor)
        .Field("DarkColor", &LightMapCollect::DarkColor)
        .Method("Collect", &LightMapCollect::Collect)
        .Method("SetDarkMode", &LightMapCollect::SetDarkMode);
}

void LightMapCollect::Collect() {
    data.clear();
    for (Renderer* renderer : GetSceneObject().GetComponentsInChildren<Renderer>(true)) {
        if (auto lightmap = renderer->Lightmap()) {
            LightMapCollectData& record = data.emplace_back();
            record.render = renderer;
            record.st = renderer->lightmapScaleOffset;
            record.tex = std::move(lightmap);
        }
    }
}

void LightMapCollect::SetDarkMode(bool dark) {
    for (const LightMapCollectData& record : data) {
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
    SetDarkMode(false);
}

}  // namespace tarvo

// A lightmap belongs to the scene that it was baked for. This carries it along in a template, and
// hands it to the renderers that find themselves without.
#pragma once

#include "engine/render/renderer.h"
#include "framework/core/prelude.h"

namespace tarvo {

struct LightMapCollectData : Object {
    static void Describe(Class<LightMapCollectData>& c);

    Ref<Renderer> render;
    Vector4 st{0};
    std::shared_ptr<Texture> tex;
};

class LightMapCollect final : public Component {
public:
    static void Describe(Class<LightMapCollect>& c);

    // Fills `data` from the scene's lightmaps.
    void Collect();
    void SetDarkMode(bool dark);

    void OnStart() override;

    std::vector<LightMapCollectData> data;
    Color NormalColor = Color::White();
    Color DarkColor = Color::White();
};

}  // namespace tarvo

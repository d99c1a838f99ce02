#include "framework/ui/animation/appearance_animations.h"

#include "engine/reflect/class.h"
#include "framework/ui/graphics/t_image.h"

namespace tarvo {

void AlphaAnimation::Describe(Class<AlphaAnimation>& c) {
    c.Base<TTweenAnimation>().Field("from", &AlphaAnimation::from).Field("to", &AlphaAnimation::to);
}

void AlphaAnimation::TweenPlayIntervarl(float value) {
    if (!group_) group_ = GetSceneObject().GetComponentInChildren<AlphaGroup>();
    if (group_) group_->SetAlpha(glm::mix(from, to, value));
}

void ColorAnimation::Describe(Class<ColorAnimation>& c) {
    using Self = ColorAnimation;
    c.Base<TTweenAnimation>()
        .Field("from", &Self::from)
        .Field("to", &Self::to)
        .Property("sprite", &Self::GetGraphics, &Self::SetGraphics, kNotAuthored)
        .Method("ClearCache", &Self::ClearCache);
}

const ColorAnimation::Graphics& ColorAnimation::GetGraphics() {
    if (!graphics_) {
        const std::vector<Graphic*> found = GetSceneObject().GetComponentsInChildren<Graphic>();
        graphics_.emplace(found.begin(), found.end());
    }
    return *graphics_;
}

void ColorAnimation::TweenPlayIntervarl(float value) {
    const Color color = Lerp(from, to, value);
    for (const Ref<Graphic> graphic : GetGraphics()) {
        if (graphic) graphic->SetColor(color);
    }
}

void RendererAnimation::Describe(Class<RendererAnimation>& c) {
    using Self = RendererAnimation;
    c.Base<TTweenAnimation>().Property("render", &Self::GetRenderer, &Self::SetRenderer);
}

Renderer* RendererAnimation::GetRenderer() {
    if (!renderer_) renderer_ = GetSceneObject().GetComponent<Renderer>();
    return renderer_.Get();
}

void MatColorAnimation::Describe(Class<MatColorAnimation>& c) {
    c.Base<RendererAnimation>()
        .Field("from", &MatColorAnimation::from)
        .Field("to", &MatColorAnimation::to);
}

void MatColorAnimation::TweenPlayIntervarl(float value) {
    if (Material* material = OwnMaterial()) material->SetMainColor(Lerp(from, to, value));
}

void MatUVAnimation::Describe(Class<MatUVAnimation>& c) {
    c.Base<RendererAnimation>()
        .Field("from", &MatUVAnimation::from)
        .Field("to", &MatUVAnimation::to)
        .Field("uSpeed", &MatUVAnimation::uSpeed)
        .Field("vSpeed", &MatUVAnimation::vSpeed)
        .Field("propertyName", &MatUVAnimation::propertyName);
}

void MatUVAnimation::TweenPlayIntervarl(float value) {
    Material* const material = OwnMaterial();
    if (material) material->SetTextureOffset(propertyName, Vector2(uSpeed, vSpeed) * value);
}

void Describe(Enum<ShaderAnimationType>& e) { e.Values({"Float", "Vector", "Color"}); }

void ShaderAnimation::Describe(Class<ShaderAnimation>& c) {
    using Self = ShaderAnimation;
    c.Base<TTweenAnimation>()
        .Field("mat", &Self::mat)
        .Field("animationType", &Self::animationType)
        .Field("shaderName", &Self::shaderName)
        .Field("fromF", &Self::fromF)
        .Field("toF", &Self::toF)
        .Field("fromV", &Self::fromV)
        .Field("toV", &Self::toV)
        .Field("fromC", &Self::fromC)
        .Field("toC", &Self::toC);
}

void ShaderAnimation::OnStart() {
    TTweenAnimation::OnStart();
    if (const auto* image = GetSceneObject().GetComponent<TImage>()) mat = image->GetMaterial();
}

void ShaderAnimation::TweenPlayIntervarl(float value) {
    if (!IsAlive(mat)) return;
    switch (animationType) {
        case ShaderAnimationType::Float:
            return mat->SetFloat(shaderName, glm::mix(fromF, toF, value));
        case ShaderAnimationType::Vector:
            return mat->SetVector(shaderName, Vector4(Lerp(fromV, toV, value), 0));
        case ShaderAnimationType::Color: return mat->SetColor(shaderName, Lerp(fromC, toC, value));
    }
}

void ValueAnimation::Describe(Class<ValueAnimation>& c) {
    c.Base<TTweenAnimation>()
        .Field("from", &ValueAnimation::from)
        .Field("to", &ValueAnimation::to)
        .Field("cur", &ValueAnimation::cur);
}

}  // namespace tarvo

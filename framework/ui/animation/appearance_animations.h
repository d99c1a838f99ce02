// The tweens of opacity, colours and materials, and of a plain number. Colours and the number stay
// between `from` and `to` whatever the curve does. A tween without its target writes nothing.
#pragma once

#include "engine/render/renderer.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/graphic.h"
#include "framework/ui/animation/tween_animation.h"

namespace tarvo {

// Fades the first alpha group on or under its object.
class AlphaAnimation final : public TTweenAnimation {
public:
    static void Describe(Class<AlphaAnimation>& c);

    void TweenPlayIntervarl(float value) override;

    float from = 1;
    float to = 0;

private:
    Ref<AlphaGroup> group_;
};

class ColorAnimation final : public TTweenAnimation {
public:
    using Graphics = std::vector<Ref<Graphic>>;

    static void Describe(Class<ColorAnimation>& c);

    // Those on and under its object that are active at the first use.
    const Graphics& GetGraphics();
    void SetGraphics(std::optional<Graphics> graphics) { graphics_ = std::move(graphics); }
    void ClearCache() { graphics_.reset(); }

    void TweenPlayIntervarl(float value) override;

    Color from = Color::White();
    Color to = Color::White();

private:
    std::optional<Graphics> graphics_;
};

// A tween of the material that a renderer has for itself: by default the renderer on its object.
class RendererAnimation : public TTweenAnimation {
public:
    static void Describe(Class<RendererAnimation>& c);

    Renderer* GetRenderer();
    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }

protected:
    RendererAnimation() = default;

    Material* OwnMaterial() { return GetRenderer() ? renderer_->OwnMaterial().get() : nullptr; }

private:
    Ref<Renderer> renderer_;
};

class MatColorAnimation final : public RendererAnimation {
public:
    static void Describe(Class<MatColorAnimation>& c);

    void TweenPlayIntervarl(float value) override;

    Color from = Color::White();
    Color to = Color::White();
};

// Scrolls a texture by the two speeds in each pass.
class MatUVAnimation final : public RendererAnimation {
public:
    static void Describe(Class<MatUVAnimation>& c);

    void TweenPlayIntervarl(float value) override;

    // Content carries these two; they have no effect.
    float from = 0;
    float to = 1;
    float uSpeed = 1;
    float vSpeed = 0;
    std::string propertyName = "_MainTex";
};

enum class ShaderAnimationType { Float, Vector, Color };
void Describe(Enum<ShaderAnimationType>& e);

// Writes one property of a material, which others may be sharing.
class ShaderAnimation final : public TTweenAnimation {
public:
    static void Describe(Class<ShaderAnimation>& c);

    void TweenPlayIntervarl(float value) override;
    // Takes the material of the TImage on its object, if there is one.
    void OnStart() override;

    std::shared_ptr<Material> mat;
    ShaderAnimationType animationType = ShaderAnimationType::Float;
    // The property's name.
    std::string shaderName;
    float fromF = 0;
    float toF = 1;
    Vector3 fromV{0};
    Vector3 toV{1};
    Color fromC = Color::White();
    Color toC = Color::Black();
};

class ValueAnimation final : public TTweenAnimation {
public:
    static void Describe(Class<ValueAnimation>& c);

    void TweenPlayIntervarl(float value) override { cur = Lerp(from, to, value); }

    float from = 0;
    float to = 0;
    float cur = 0;
};

}  // namespace tarvo

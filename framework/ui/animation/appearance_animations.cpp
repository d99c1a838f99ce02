/*
 * Holds the tweens that write opacity, colours, material properties and a plain number. Each gets
 * its position in TweenPlayIntervarl, where 0 stands for from and 1 for to, blends the two and
 * writes the result to its target. The alpha group, graphics and renderer are looked up at first
 * use and kept, while ShaderAnimation takes an image's material in OnStart. Alpha and
 * ShaderAnimation's number use glm::mix, which does not clamp; the other blends use Lerp, which
 * stays between its ends.
 */
#include "framework/ui/animation/appearance_animations.h"

#include "engine/reflect/class.h"
#include "framework/ui/graphics/t_image.h"

namespace tarvo {

void AlphaAnimation::Describe(Class<AlphaAnimation>& c) {
    c.Base<TTweenAnimation>()
        .Summary("Fades the first alpha group on its object or below it.")
        .Field("from", &AlphaAnimation::from, "the alpha at the start, 1 at first")
        .Field("to", &AlphaAnimation::to,
               "the alpha at the end, 0 at first; the curve may carry it beyond either");
}

void AlphaAnimation::TweenPlayIntervarl(float value) {
    // As long as no group is found, the search is repeated at each write, so a group added later
    // is picked up. The same happens when the kept one is gone.
    if (!group_) group_ = GetSceneObject().GetComponentInChildren<AlphaGroup>();
    // With the default ends, 0.25 gives an alpha of 0.75, and a curve that overshoots to 1.5 asks
    // for -0.5.
    if (group_) group_->SetAlpha(glm::mix(from, to, value));
}

void ColorAnimation::Describe(Class<ColorAnimation>& c) {
    using Self = ColorAnimation;
    c.Base<TTweenAnimation>()
        .Summary(
            "Tints the graphics on its object and below it, staying between from and to whatever "
            "the curve does.")
        .Field("from", &Self::from, "the colour at the start")
        .Field("to", &Self::to, "the colour at the end")
        .Property("sprite", &Self::GetGraphics, &Self::SetGraphics, kNotAuthored,
                  "the graphics that it tints: those active on and under its object at the first "
                  "use, kept until ClearCache or a new list")
        .Method("ClearCache", &Self::ClearCache, "looks for the graphics again at the next write");
}

const ColorAnimation::Graphics& ColorAnimation::GetGraphics() {
    // The optional tells "not looked up yet" from "found none". An empty result is kept too, so
    // graphics added later stay untouched until ClearCache or a new list.
    if (!graphics_) {
        const std::vector<Graphic*> found = GetSceneObject().GetComponentsInChildren<Graphic>();
        // The raw pointers become Refs here, which lets the write skip graphics destroyed since
        // the search.
        graphics_.emplace(found.begin(), found.end());
    }
    return *graphics_;
}

void ColorAnimation::TweenPlayIntervarl(float value) {
    // Worked out once and given to each graphic in place of its own colour, so differences in tint
    // between them are not kept.
    const Color color = Lerp(from, to, value);
    for (const Ref<Graphic> graphic : GetGraphics()) {
        if (graphic) graphic->SetColor(color);
    }
}

void RendererAnimation::Describe(Class<RendererAnimation>& c) {
    using Self = RendererAnimation;
    c.Base<TTweenAnimation>()
        .Summary("The base of the tweens of the material that a renderer has for itself.")
        .Property("render", &Self::GetRenderer, &Self::SetRenderer,
                  "the renderer whose own material is tweened; the one on its object unless set");
}

// The result must be stored in renderer_, because OwnMaterial calls this and then reads that
// field. Setting a null renderer brings back the search on the object at the next use. Null is
// returned if the object has none.
Renderer* RendererAnimation::GetRenderer() {
    if (!renderer_) renderer_ = GetSceneObject().GetComponent<Renderer>();
    return renderer_.Get();
}

void MatColorAnimation::Describe(Class<MatColorAnimation>& c) {
    c.Base<RendererAnimation>()
        .Summary(
            "Tweens the main colour of a renderer's own material, staying between from and to.")
        .Field("from", &MatColorAnimation::from, "the colour at the start")
        .Field("to", &MatColorAnimation::to, "the colour at the end");
}

void MatColorAnimation::TweenPlayIntervarl(float value) {
    // No material is asked for without a renderer; OwnMaterial then gives null and the write is
    // left out.
    if (Material* material = OwnMaterial()) material->SetMainColor(Lerp(from, to, value));
}

void MatUVAnimation::Describe(Class<MatUVAnimation>& c) {
    c.Base<RendererAnimation>()
        .Summary(
            "Scrolls a texture of a renderer's own material: in each pass its offset goes from "
            "(0, 0) to (uSpeed, vSpeed).")
        .Field("from", &MatUVAnimation::from, "carried by content; it has no effect")
        .Field("to", &MatUVAnimation::to, "carried by content; it has no effect")
        .Field("uSpeed", &MatUVAnimation::uSpeed,
               "the offset across at the end of a pass, in widths of the texture")
        .Field("vSpeed", &MatUVAnimation::vSpeed,
               "the offset up at the end of a pass, in heights of the texture")
        .Field("propertyName", &MatUVAnimation::propertyName,
               "the material's texture property, \"_MainTex\" at first");
}

void MatUVAnimation::TweenPlayIntervarl(float value) {
    Material* const material = OwnMaterial();
    // The offset is computed from the position alone, not added to the last one. With uSpeed 2 and
    // vSpeed 0, the position 0.5 gives (1, 0). With whole-number speeds a repeating texture looks
    // the same at both ends of a pass, so a loop shows no jump.
    if (material) material->SetTextureOffset(propertyName, Vector2(uSpeed, vSpeed) * value);
}

void Describe(Enum<ShaderAnimationType>& e) {
    e.Summary("Which kind of material property a ShaderAnimation writes.")
        .Values({"Float", "Vector", "Color"});
}

void ShaderAnimation::Describe(Class<ShaderAnimation>& c) {
    using Self = ShaderAnimation;
    c.Base<TTweenAnimation>()
        .Summary(
            "Tweens one property of a material, which others may share: a number, a vector or a "
            "colour.")
        .Field("mat", &Self::mat,
               "the material, which becomes that of the TImage on its object at the start, if "
               "there is one; without one nothing is written")
        .Field("animationType", &Self::animationType,
               "which pair is written: fromF and toF, fromV and toV, or fromC and toC")
        .Field("shaderName", &Self::shaderName, "the name of the material's property")
        .Field("fromF", &Self::fromF, "the number at the start")
        .Field("toF", &Self::toF, "the number at the end; the curve may carry it beyond")
        .Field("fromV", &Self::fromV, "the vector at the start, written with a fourth part of 0")
        .Field("toV", &Self::toV, "the vector at the end; it stays between the two")
        .Field("fromC", &Self::fromC, "the colour at the start, white at first")
        .Field("toC", &Self::toC,
               "the colour at the end, black at first; it stays between the two");
}

void ShaderAnimation::OnStart() {
    TTweenAnimation::OnStart();
    // An image's material replaces one that content has set; without an image, mat stays as it
    // was.
    if (const auto* image = GetSceneObject().GetComponent<TImage>()) mat = image->GetMaterial();
}

void ShaderAnimation::TweenPlayIntervarl(float value) {
    // Covers both a material that was never set and one that is gone.
    if (!IsAlive(mat)) return;
    switch (animationType) {
        case ShaderAnimationType::Float:
            // This is the one kind that may overshoot: from 0 to 10, a position of 1.2 writes 12,
            // where a vector or colour would stop at its end.
            return mat->SetFloat(shaderName, glm::mix(fromF, toF, value));
        case ShaderAnimationType::Vector:
            // Only three parts are blended; the fourth is written as 0 at each step.
            return mat->SetVector(shaderName, Vector4(Lerp(fromV, toV, value), 0));
        case ShaderAnimationType::Color: return mat->SetColor(shaderName, Lerp(fromC, toC, value));
    }
}

// The blend goes to cur instead of to a target: from 10 to 20, a position of 0.25 gives 12.5 and
// one of 1.2 gives 20. Until the first write cur is 0, even if from is not.
void ValueAnimation::Describe(Class<ValueAnimation>& c) {
    c.Base<TTweenAnimation>()
        .Summary("Tweens a plain number for scripts to read, staying between from and to.")
        .Field("from", &ValueAnimation::from, "the number at the start")
        .Field("to", &ValueAnimation::to, "the number at the end")
        .Field("cur", &ValueAnimation::cur,
               "the number at the present point of the tween; scripts read it as it plays");
}

}  // namespace tarvo

/*
 * Turns meshes and sprites into draw calls, and decides which material and shader values go with
 * them. AppendDrawCalls in the mesh and sprite renderers first checks that there is something
 * alive to draw, then hands a mesh to Append, which adds the lightmap, the material and the
 * transform. A material stays shared until OwnMaterial is called, which gives the renderer a copy.
 */
#include "engine/render/renderer.h"

#include "engine/reflect/class.h"
#include "engine/scene/scene_object.h"

namespace tarvo::engine {

void Renderer::Describe(Class<Renderer>& c) {
    // The block goes out by value, so a change to it counts only once it is set again.
    const auto getBlock = [](Renderer& self) { return self.propertyBlock; };
    const auto setBlock = [](Renderer& self, PropertyBlock& block) { self.propertyBlock = block; };
    c.Base<Drawable>()
        .Summary(
            "Draws something of its object's with a material: the base of the mesh and sprite "
            "renderers.")
        .Field("material", &Renderer::material_, kHidden, "the material it draws with")
        .Property("material", &Renderer::OwnMaterial, &Renderer::SetSharedMaterial, kNotAuthored,
                  "a material that it alone draws with: the first read copies the shared one")
        .Property("sharedMaterial", &Renderer::SharedMaterial, &Renderer::SetSharedMaterial,
                  kNotAuthored, "the material it draws with, which others may share; nil for none")
        .Field("lightmaps", &lightmaps, "the scene's baked light textures, for every renderer")
        .Field("lightmapIndex", &Renderer::lightmapIndex, kNotAuthored,
               "its 0-based place among the lightmaps, or -1 for none")
        .Field("lightmapScaleOffset", &Renderer::lightmapScaleOffset, kNotAuthored,
               "where its part of the lightmap is: scale in x and y, then offset")
        .Method("GetPropertyBlock", getBlock, "a copy of its own shader values")
        .Method("SetPropertyBlock", setBlock,
                "gives it shader values of its own, which go before its material's");
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return IsAlive(material_) ? material_ : nullptr;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    // Only a different material ends the ownership: setting the one that OwnMaterial returned
    // keeps it, and the next read makes no second copy.
    if (std::exchange(material_, material) != material) ownsMaterial_ = false;
}

const std::shared_ptr<Material>& Renderer::OwnMaterial() {
    // Copies on the first call, and again if the material has since been destroyed. With none set,
    // it copies the plain one that DrawnMaterial falls back on.
    if (!std::exchange(ownsMaterial_, true) || !IsAlive(material_)) {
        material_ = DrawnMaterial().Copy();
    }
    return material_;
}

std::shared_ptr<Texture> Renderer::Lightmap() const {
    // An index past the end of the list counts as no place, just like -1.
    const bool hasPlace = lightmapIndex >= 0 && lightmapIndex < std::ssize(lightmaps);
    return hasPlace ? lightmaps[lightmapIndex] : nullptr;
}

void Renderer::ShowLightmap(std::shared_ptr<Texture> texture, Vector4 scaleOffset) {
    propertyBlock.SetTexture("_Lightmap", std::move(texture));
    propertyBlock.SetVector("_LightmapST", scaleOffset);
}

void Renderer::Append(const Mesh& mesh, const Texture* texture, std::vector<DrawCall>& calls) {
    if (auto lightmap = Lightmap()) ShowLightmap(std::move(lightmap), lightmapScaleOffset);
    // The call is given addresses, that of this renderer's own block among them, so the mesh, the
    // texture and the renderer must outlive its use.
    calls.push_back({&mesh, 0, mesh.GetGeometry().indices.size(), &DrawnMaterial(), texture,
                     &propertyBlock, GetTransform().LocalToWorld()});
}

const Material& Renderer::DrawnMaterial() const {
    // One slot, shared by the renderers that have no living material.
    static auto* const plain = new std::shared_ptr<Material>;
    return IsAlive(material_) ? *material_ : *Material::Keep(*plain, "Unlit/Transparent");
}

void MeshFilter::Describe(Class<MeshFilter>& c) {
    c.Base<Component>()
        .Summary("Holds the mesh that its object's mesh renderer draws.")
        .Field("mesh", &MeshFilter::mesh, "the mesh to draw");
}

void MeshRenderer::Describe(Class<MeshRenderer>& c) {
    c.Base<Renderer>().Summary("Draws the mesh of its object's mesh filter.");
}

void MeshRenderer::AppendDrawCalls(std::vector<DrawCall>& calls) {
    const auto* const filter = GetSceneObject().GetComponent<MeshFilter>();
    if (filter && IsAlive(filter->mesh)) Append(*filter->mesh, nullptr, calls);
}

void SpriteRenderer::Describe(Class<SpriteRenderer>& c) {
    c.Base<Renderer>()
        .Summary("Draws a sprite in the world, outside the UI.")
        .Field("sprite", &SpriteRenderer::sprite, "the sprite to draw")
        .Field("color", &SpriteRenderer::color, "multiplies the sprite's colours");
}

void SpriteRenderer::AppendDrawCalls(std::vector<DrawCall>& calls) {
    if (!IsAlive(sprite) || !IsAlive(sprite->texture)) return;
    // Padding is taken off the low corner by x and y, and off the high corner by z and w. A 100 x
    // 50 sprite with padding (10, 5, 20, 5), pivot (50, 25) and 100 pixels per unit spans (-0.4,
    // -0.2) to (0.3, 0.2).
    const Vector2 low(sprite->padding.x, sprite->padding.y);
    const Vector2 high = sprite->rect.Size() - Vector2(sprite->padding.z, sprite->padding.w);
    const Rect rect = Rect::FromCorners((low - sprite->pivot) / sprite->pixelsPerUnit,
                                        (high - sprite->pivot) / sprite->pixelsPerUnit);
    // Holds all that AddQuad is given, so the mesh is rebuilt just when one of these changes. A
    // further input to the quad must join the tuple, or an outdated quad would be drawn.
    const std::tuple shape(rect, ToColor32(color), sprite->OuterUv());
    if (std::exchange(quadShape_, shape) != shape) {
        quad_.Edit().Clear();
        quad_.Edit().AddQuad(rect, ToColor32(color), sprite->OuterUv());
    }
    Append(quad_, sprite->texture.get(), calls);
}

}  // namespace tarvo::engine

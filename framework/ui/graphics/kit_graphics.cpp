/*
 * Registers the kit's graphics and carries changes of alpha texture and self mask to the
 * controller in ctrl, which GetMaterial asks for the special material to draw with. At creation
 * the self mask and the sprite's alpha texture are handed over first, because the shared OnCreate
 * then passes on the alpha texture that the controller holds. FillMesh lets the base class build
 * the mesh and only afterwards reworks it.
 */
#include "framework/ui/graphics/kit_graphics.h"

#include "engine/reflect/class.h"

namespace tarvo {

template <class BaseGraphic>
template <class T>
void WithAlphaTex<BaseGraphic>::DescribeShared(Class<T>& c) {
    // One name is registered twice: the hidden entry only stores the texture for creation to take
    // up, while the other goes through SetAlphaTex and re-keys the material.
    c.template Base<BaseGraphic>()
        .Property("alphaTex", &T::AlphaTex, &T::StoreAlphaTex, kHidden,
                  "a second texture that holds the opacity, for pictures stored without alpha")
        .Property("alphaTex", &T::AlphaTex, &T::SetAlphaTex, kNotAuthored,
                  "a second texture that holds the opacity, or nil; setting it takes the shared "
                  "material that fits")
        .Method("ChangeGray", &T::ChangeGray,
                "switches the gray look: 1 gray, 2 the second gray look, 0 or -1 (how it starts) "
                "plain");
}

void TEmptyGraphic::Describe(Class<TEmptyGraphic>& c) {
    c.Base<Graphic>().Summary("A graphic that draws nothing; it is there to catch the pointer.");
}

void TGraphic::Describe(Class<TGraphic>& c) {
    DescribeShared(c);
    c.Summary(
         "A graphic with a texture, an alpha texture and a gray look that draws nothing of its "
         "own, for components that fill its mesh; a gray panel passes it by.")
        .Property("texture", &TGraphic::GetTexture, &TGraphic::SetTexture,
                  "the texture it draws with; nil draws with plain white");
}

void TGraphic::SetTexture(std::shared_ptr<Texture> texture) {
    // exchange hands back the old texture, so setting the same one again dirties nothing.
    if (std::exchange(_texture, texture) != texture) SetMaterialDirty();
}

std::shared_ptr<Material> TGraphic::GetMaterial() const {
    return ctrl.MaterialOr(TEffectUtils::DefaultGraphicMaterial());
}

std::shared_ptr<Texture> TGraphic::MainTexture() const {
    // A destroyed texture counts as none.
    return IsAlive(_texture) ? _texture : Texture::White();
}

void TXImage::Describe(Class<TXImage>& c) {
    DescribeShared(c);
    c.Summary(
         "The kit's sprite image: it takes the sprite's alpha texture along, and has a gray "
         "look, a self mask and mirroring.")
        .Property("selfMask", &TXImage::SelfMask, &TXImage::SetSelfMask, kHidden,
                  "a texture whose alpha cuts the image out, stretched over what it draws; read "
                  "at creation")
        .Property("editorSpriteName", &TXImage::EditorSpriteName, &TXImage::SetEditorSpriteName,
                  kHidden, "the sprite name that a TImage which localises names loads at its start")
        .Field("flipLR", &TXImage::flipLR,
               "draws the sprite in the left half and its mirror image in the right half")
        .Field("flipBT", &TXImage::flipBT,
               "draws the sprite in the bottom half and its mirror image in the top half; with "
               "flipLR too, in four quarters")
        .Method("SetSprite", &TXImage::SetSprite,
                "shows a sprite, with its alpha texture; nil clears both");
}

void TXImage::SetSprite(std::shared_ptr<Sprite> sprite) {
    Image::SetSprite(sprite);
    // Null is passed on too, or the last sprite's opacity would stay behind.
    SetAlphaTex(sprite ? sprite->alphaTexture : nullptr);
}

void TXImage::SetSelfMask(std::shared_ptr<Texture> mask) {
    // Edit is called only to store a mask or to clear one that is there; null over null touches
    // nothing.
    if (mask || seldom_.Get().selfMask) seldom_.Edit().selfMask = std::move(mask);
}

void TXImage::SetEditorSpriteName(std::optional<std::string> name) {
    if (name || seldom_.Get().editorSpriteName) seldom_.Edit().editorSpriteName = std::move(name);
}

void TXImage::FillMesh(MeshBuilder& mesh) {
    Image::FillMesh(mesh);
    // The mask's uv1 is laid out before the flips, which copy it along with the vertices: with
    // flipLR it runs from 0 to 1 across the left half and back from 1 to 0 across the right. Done
    // after them, one mask would stretch over both halves.
    if (IsAlive(SelfMask())) TEffectUtils::ApplyPicMask(GetSceneObject(), mesh);
    if (flipLR) TEffectUtils::AddFlipLR(GetTransform(), mesh);
    if (flipBT) TEffectUtils::AddFlipBT(GetTransform(), mesh);
}

void TXImage::OnCreate() {
    ctrl.ChangeSelfMask(SelfMask());
    // The sprite's alpha texture replaces the authored one, even with null; without a sprite the
    // authored one stands.
    if (GetSprite()) StoreAlphaTex(GetSprite()->alphaTexture);
    WithAlphaTex::OnCreate();
}

void TXImage::OnSpriteBound() {
    Image::OnSpriteBound();
    // Before creation there is nothing to do, as OnCreate reads the sprite itself. Without a
    // sprite the alpha texture stays, unlike in SetSprite.
    if (IsCreated() && GetSprite()) SetAlphaTex(GetSprite()->alphaTexture);
}

void TRawImage::Describe(Class<TRawImage>& c) {
    DescribeShared(c);
    c.Summary("The kit's texture image, with an alpha texture, a gray look and a self mask.")
        .Field("selfMask", &TRawImage::selfMask, kHidden,
               "a texture whose alpha cuts the image out, stretched over what it draws; read at "
               "creation");
}

void TRawImage::FillMesh(MeshBuilder& mesh) {
    RawImage::FillMesh(mesh);
    if (IsAlive(selfMask)) TEffectUtils::ApplyPicMask(GetSceneObject(), mesh);
}

void TRawImage::OnCreate() {
    ctrl.ChangeSelfMask(selfMask);
    WithAlphaTex::OnCreate();
}

}  // namespace tarvo

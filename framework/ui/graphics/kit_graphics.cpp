#include "framework/ui/graphics/kit_graphics.h"

#include "engine/reflect/class.h"

namespace tarvo {

template <class BaseGraphic>
template <class T>
void WithAlphaTex<BaseGraphic>::DescribeShared(Class<T>& c) {
    c.template Base<BaseGraphic>()
        .Field("alphaTex", &WithAlphaTex::_alphaTex, kHidden)
        .Property("alphaTex", &T::AlphaTex, &T::SetAlphaTex, kNotAuthored)
        .Method("ChangeGray", &T::ChangeGray);
}

void TEmptyGraphic::Describe(Class<TEmptyGraphic>& c) { c.Base<Graphic>(); }

void TGraphic::Describe(Class<TGraphic>& c) {
    DescribeShared(c);
    c.Property("texture", &TGraphic::GetTexture, &TGraphic::SetTexture);
}

void TGraphic::SetTexture(std::shared_ptr<Texture> texture) {
    if (std::exchange(_texture, texture) != texture) SetMaterialDirty();
}

std::shared_ptr<Material> TGraphic::GetMaterial() const {
    return ctrl.MaterialOr(TEffectUtils::DefaultGraphicMaterial());
}

std::shared_ptr<Texture> TGraphic::MainTexture() const {
    return IsAlive(_texture) ? _texture : Texture::White();
}

void TXImage::Describe(Class<TXImage>& c) {
    DescribeShared(c);
    c.Field("selfMask", &TXImage::selfMask, kHidden)
        .Field("editorSpriteName", &TXImage::editorSpriteName, kHidden)
        .Field("flipLR", &TXImage::flipLR)
        .Field("flipBT", &TXImage::flipBT)
        .Method("SetSprite", &TXImage::SetSprite);
}

void TXImage::SetSprite(std::shared_ptr<Sprite> sprite) {
    Image::SetSprite(sprite);
    SetAlphaTex(sprite ? sprite->alphaTexture : nullptr);
}

void TXImage::FillMesh(MeshBuilder& mesh) {
    Image::FillMesh(mesh);
    if (IsAlive(selfMask)) TEffectUtils::ApplyPicMask(GetSceneObject(), mesh);
    if (flipLR) TEffectUtils::AddFlipLR(GetTransform(), mesh);
    if (flipBT) TEffectUtils::AddFlipBT(GetTransform(), mesh);
}

void TXImage::OnCreate() {
    ctrl.ChangeSelfMask(selfMask);
    if (GetSprite()) _alphaTex = GetSprite()->alphaTexture;
    WithAlphaTex::OnCreate();
}

void TXImage::OnSpriteBound() {
    Image::OnSpriteBound();
    if (IsCreated() && GetSprite()) SetAlphaTex(GetSprite()->alphaTexture);
}

void TRawImage::Describe(Class<TRawImage>& c) {
    DescribeShared(c);
    c.Field("selfMask", &TRawImage::selfMask, kHidden);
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

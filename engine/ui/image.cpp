/*
 * Draws sprites and plain textures as quads, on top of what the base graphic does. An Image shows
 * its override sprite while that is alive, else its own, and the mesh, the texture and the native
 * size all start from that choice. Each change of sprite goes through Replace, which also moves
 * the listener for late sprites to the one now shown. A RawImage has no sprite and takes its
 * texture and the part to show directly.
 */
#include "engine/ui/image.h"

#include "engine/reflect/class.h"

namespace tarvo::engine {
namespace {

// A sprite of this many pixels to the world unit has one pixel to each unit of a canvas.
constexpr float kCanvasPixelsPerUnit = 100;

// A sprite with 200 pixels to the unit gets 0.5, one with 50 gets 2. The sprite's value must not
// be zero.
float UnitsPerPixel(const Sprite& sprite) { return kCanvasPixelsPerUnit / sprite.pixelsPerUnit; }

// Where the three slices along one axis begin and end. Borders that do not fit shrink alike.
std::array<float, 4> SliceEdges(const Rect& rect, const Sprite& sprite, int axis) {
    const float size = rect.Size()[axis];
    // A border narrower than the padding is widened to it, so that the inner edge never lies
    // outside the outer one. The components are low x, low y, high x, high y, hence axis + 2 for
    // the high side. For example, borders of 20 and 20 at one unit per pixel need 40; in a size of
    // 30 the scale becomes 0.75, each border takes 15 and the middle slice is left with nothing.
    const Vector4 border = glm::max(sprite.border, sprite.padding);
    const float borders = border[axis] + border[axis + 2];
    const float scale =
        borders * UnitsPerPixel(sprite) > size ? size / borders : UnitsPerPixel(sprite);
    const float low = rect.Min()[axis];
    const float high = rect.Max()[axis];
    return {low + sprite.padding[axis] * scale, low + border[axis] * scale,
            high - border[axis + 2] * scale, high - sprite.padding[axis + 2] * scale};
}

}  // namespace

void Describe(Enum<ImageType>& e) {
    e.Summary(
         "How an image fills its rectangle: stretched whole, or sliced so that only what lies "
         "inside its sprite's border stretches.")
        .Values({"Simple", "Sliced"});
}

// Takes the listener off the sprite even if OnDestroy never ran.
Image::~Image() { Watch(nullptr); }

void Image::Describe(Class<Image>& c) {
    c.Base<Graphic>()
        .Summary("Shows a sprite in its rectangle.")
        .Property("sprite", &Image::GetSprite, &Image::SetSprite,
                  "the sprite it shows, or nil for a plain colour")
        .Property("overrideSprite", &Image::ShownSprite, &Image::SetOverrideSprite, kNotAuthored,
                  "a sprite that stands in for its own while set; reading gives the one shown")
        .Property("imageType", &Image::GetImageType, &Image::SetImageType,
                  "how it fills its rectangle");
}

std::shared_ptr<Sprite> Image::ShownSprite() const {
    const std::shared_ptr<Sprite>& standIn = seldom_.Get().override;
    return IsAlive(standIn) ? standIn : GetSprite();
}

void Image::SetOverrideSprite(std::shared_ptr<Sprite> sprite) {
    // Clearing an override that was never set ends here, without editing the seldom used fields.
    if (sprite || seldom_.Get().override) Replace(seldom_.Edit().override, std::move(sprite));
}

void Image::SetImageType(ImageType type) {
    if (std::exchange(type_, type) != type) SetVerticesDirty();
}

Vector2 Image::NativeSize() const {
    const auto sprite = ShownSprite();
    // A sprite of 64 by 32 pixels with 200 to the unit gives 32 by 16.
    return sprite ? sprite->rect.Size() * UnitsPerPixel(*sprite) : Vector2(0);
}

void Image::SetNativeSize() {
    // Without a sprite the rectangle keeps its size, rather than shrinking to zero.
    if (ShownSprite()) SetFixedSize(NativeSize());
}

std::shared_ptr<Texture> Image::MainTexture() const {
    const auto sprite = ShownSprite();
    // The sprite's texture goes before that of an assigned material, which counts only when the
    // sprite has none.
    return sprite && sprite->texture ? sprite->texture : Graphic::MainTexture();
}

void Image::FillMesh(MeshBuilder& mesh) {
    const auto sprite = ShownSprite();
    if (!sprite) return Graphic::FillMesh(mesh);
    // A sprite without a texture draws nothing, whereas no sprite at all gives a plain coloured
    // quad.
    if (!sprite->texture) return;
    // Without a border there is nothing to keep unstretched, so one quad does.
    if (type_ == ImageType::Sliced && sprite->border != Vector4(0))
        return FillSliced(mesh, *sprite);
    mesh.AddQuad(DrawingRect(*sprite), ToColor32(GetColor()), sprite->OuterUv());
}

void Image::OnDestroy() {
    Graphic::OnDestroy();
    Watch(nullptr);
}

Rect Image::DrawingRect(const Sprite& sprite) const {
    const Rect rect = PixelAdjustedRect();
    const Vector2 size(RoundToInt(sprite.rect.width), RoundToInt(sprite.rect.height));
    // Avoids dividing by zero below.
    if (size.x <= 0 || size.y <= 0) return rect;
    // The padding is cut off in proportion: a sprite 100 wide with padding of 10 and 20, in a
    // rectangle 50 wide, is drawn from 5 to 40.
    const Vector2 low(sprite.padding.x, sprite.padding.y);
    const Vector2 high = size - Vector2(sprite.padding.z, sprite.padding.w);
    return Rect::FromCorners(rect.Min() + rect.Size() * (low / size),
                             rect.Min() + rect.Size() * (high / size));
}

void Image::Replace(std::shared_ptr<Sprite>& slot, std::shared_ptr<Sprite> sprite) {
    if (slot == sprite) return;
    slot = std::move(sprite);
    // Has to follow the assignment, because ShownSprite reads the slot. The slot may be one that
    // an override hides, so the sprite to watch is asked for anew.
    Watch(ShownSprite());
    SetAllDirty();
}

void Image::Watch(std::shared_ptr<Sprite> sprite) {
    // A late sprite may be bound again, to a newer atlas; no other is ever bound.
    const bool isLate = sprite && sprite->isLate;
    // Nothing to listen to and no listener to take off.
    if (!isLate && !seldom_.Get().watched) return;
    Seldom& seldom = seldom_.Edit();
    // The old listener goes first, so that an image never has two, even on the same sprite.
    if (seldom.watched) seldom.watched->onBound.Remove(seldom.watch);
    seldom.watched = isLate ? std::move(sprite) : nullptr;
    if (!seldom.watched) return;
    // Holds a Ref rather than a bare pointer, so that a call after the image is gone does nothing.
    seldom.watch = seldom.watched->onBound.Add([self = Ref<Image>(this)] {
        if (self) self->OnSpriteBound();
    });
}

void Image::FillSliced(MeshBuilder& mesh, const Sprite& sprite) const {
    const Rect rect = PixelAdjustedRect();
    const std::array xs = SliceEdges(rect, sprite, 0);
    const std::array ys = SliceEdges(rect, sprite, 1);
    const Vector4 outer = sprite.OuterUv();
    const Vector4 inner = sprite.InnerUv();
    // These pair up with xs and ys by index: the outer edges show the outer coordinates, the
    // borders the inner ones.
    const std::array us{outer.x, inner.x, inner.z, outer.z};
    const std::array vs{outer.y, inner.y, inner.w, outer.w};
    const Color32 color = ToColor32(GetColor());
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            const Rect slice = Rect::FromCorners({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]});
            // Drops empty slices: with no left border the first two x edges coincide, and that
            // column adds no quads.
            if (slice.width <= 0 || slice.height <= 0) continue;
            mesh.AddQuad(slice, color, {us[x], vs[y], us[x + 1], vs[y + 1]});
        }
    }
}

void RawImage::Describe(Class<RawImage>& c) {
    c.Base<Graphic>()
        .Summary("Shows a texture, or a part of it, in its rectangle.")
        .Property("texture", &RawImage::GetTexture, &RawImage::SetTexture, "the texture it shows")
        .Property("uvRect", &RawImage::UvRect, &RawImage::SetUvRect,
                  "the part of the texture it shows, in fractions of its size");
}

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    // The texture is looked up in UpdateMaterial, so a new mesh alone would still show the old
    // one.
    if (std::exchange(texture_, texture) != texture) SetAllDirty();
}

void RawImage::SetUvRect(Rect uvRect) {
    // The texture stays the same, so only the coordinates in the mesh are made again.
    if (std::exchange(uvRect_, uvRect) != uvRect) SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    if (!IsAlive(texture_)) return;
    // Counts only the part shown: half the width of a texture of 256 by 128 gives 128 by 128.
    SetFixedSize(glm::round(Vector2(texture_->Width(), texture_->Height()) * uvRect_.Size()));
}

std::shared_ptr<Texture> RawImage::MainTexture() const {
    return IsAlive(texture_) ? texture_ : Graphic::MainTexture();
}

void RawImage::FillMesh(MeshBuilder& mesh) {
    // Drawn even without a living texture; MainTexture then falls back to that of the base.
    mesh.AddQuad(PixelAdjustedRect(), ToColor32(GetColor()), {uvRect_.Min(), uvRect_.Max()});
}

}  // namespace tarvo::engine

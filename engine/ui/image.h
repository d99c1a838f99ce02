// The graphics that show a picture: a sprite, stretched or sliced, or a part of any texture.
#pragma once

#include "engine/base/seldom_set.h"
#include "engine/content/sprite.h"
#include "engine/ui/graphic.h"

namespace tarvo::engine {

// A sliced image stretches only what lies inside its sprite's border.
enum class ImageType : std::uint8_t { Simple, Sliced };
void Describe(Enum<ImageType>& e);

// Without a sprite it is a rectangle of its colour.
class Image : public Graphic {
public:
    ~Image() override;

    static void Describe(Class<Image>& c);

    // These give null for a sprite that has been destroyed.
    std::shared_ptr<Sprite> GetSprite() const { return IsAlive(sprite_) ? sprite_ : nullptr; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { Replace(sprite_, std::move(sprite)); }
    // The override sprite, which stands in while it is set, else the image's own.
    std::shared_ptr<Sprite> ShownSprite() const;
    void SetOverrideSprite(std::shared_ptr<Sprite> sprite);

    ImageType GetImageType() const { return type_; }
    void SetImageType(ImageType type);

    // The shown sprite's size in the canvas's units; zero without one.
    Vector2 NativeSize() const;
    void SetNativeSize() override;

    std::shared_ptr<Texture> MainTexture() const override;
    void FillMesh(MeshBuilder& mesh) override;
    void OnDestroy() override;

protected:
    // The pixel-adjusted rectangle less the sprite's padding, in proportion to the sprite's size.
    Rect DrawingRect(const Sprite& sprite) const;
    // The shown sprite waited for its atlas, and has its textures now.
    virtual void OnSpriteBound() { SetAllDirty(); }

private:
    void Replace(std::shared_ptr<Sprite>& slot, std::shared_ptr<Sprite> sprite);
    void Watch(std::shared_ptr<Sprite> sprite);
    void FillSliced(MeshBuilder& mesh, const Sprite& sprite) const;

    // A stand-in sprite, and a late sprite that the image waits for, are seldom there.
    struct Seldom {
        std::shared_ptr<Sprite> override;
        std::shared_ptr<Sprite> watched;
        ListenerId watch = 0;
    };

    // First, in the space that the graphic leaves at its end.
    ImageType type_ = ImageType::Simple;
    std::shared_ptr<Sprite> sprite_;
    SeldomSet<Seldom> seldom_;
};

class RawImage : public Graphic {
public:
    static void Describe(Class<RawImage>& c);

    std::shared_ptr<Texture> GetTexture() const { return IsAlive(texture_) ? texture_ : nullptr; }
    void SetTexture(std::shared_ptr<Texture> texture);
    Rect UvRect() const { return uvRect_; }
    void SetUvRect(Rect uvRect);

    void SetNativeSize() override;
    std::shared_ptr<Texture> MainTexture() const override;
    void FillMesh(MeshBuilder& mesh) override;

private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace tarvo::engine

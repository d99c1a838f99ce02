// The kit's basic graphics. All but the empty one draw with the special material that their gray
// mode, split alpha, self mask and pixel mask call for.
#pragma once

#include "engine/ui/image.h"
#include "framework/ui/graphics/vantu_controller.h"

namespace tarvo {

// Draws nothing; it is there to be hit.
class TEmptyGraphic : public Graphic {
public:
    static void Describe(Class<TEmptyGraphic>& c);

    void UpdateMaterial() override {}
    void UpdateGeometry() override {}
    void FillMesh(MeshBuilder& mesh) override { mesh.Clear(); }
};

// A kit graphic whose opacity may be in a second texture. The controller is the one owner of that
// texture: what is authored waits there until the creation hook takes it up.
template <class BaseGraphic>
class WithAlphaTex : public Controlled<BaseGraphic> {
public:
    std::shared_ptr<Texture> AlphaTex() const { return this->ctrl.AlphaTex(); }

    // Re-keys the special material if the texture differs; the controller keeps it.
    void SetAlphaTex(std::shared_ptr<Texture> texture) {
        const std::shared_ptr<Texture> old = AlphaTex();
        this->ctrl.ChangeAlphaTex(std::move(texture), old);
    }

    // An assigned material goes first.
    std::shared_ptr<Material> GetMaterial() const override {
        const std::shared_ptr<Material> assigned = this->AssignedMaterial();
        return assigned ? assigned : this->ctrl.MaterialOr(TEffectUtils::DefaultGraphicMaterial());
    }

    void OnCreate() override {
        BaseGraphic::OnCreate();
        this->ctrl.OnCreate(AlphaTex());
    }

protected:
    template <class T>
    static void DescribeShared(Class<T>& c);

    // Without a new material: what is authored, or what creation takes from a sprite.
    void StoreAlphaTex(std::shared_ptr<Texture> texture) {
        this->ctrl.StoreAlphaTex(std::move(texture));
    }
};

// A base for graphics that fill their own mesh. It is no IGrayable: a gray panel passes it by.
class TGraphic : public WithAlphaTex<Graphic> {
public:
    static void Describe(Class<TGraphic>& c);

    std::shared_ptr<Texture> GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture);
    void ChangeGray(int gray) { ctrl.ChangeGray(gray); }

    // Whatever material is assigned.
    std::shared_ptr<Material> GetMaterial() const override;
    std::shared_ptr<Texture> MainTexture() const override;
    void FillMesh(MeshBuilder& mesh) override { mesh.Clear(); }

private:
    std::shared_ptr<Texture> _texture;
};

class TXImage : public WithAlphaTex<Image>, public IGrayable {
    // Authored on few images.
    struct Seldom {
        std::shared_ptr<Texture> selfMask;
        std::optional<std::string> editorSpriteName;
    };

    SeldomSet<Seldom> seldom_;

public:
    static void Describe(Class<TXImage>& c);

    // Unlike the base image's, this takes the sprite's alpha texture along.
    void SetSprite(std::shared_ptr<Sprite> sprite);
    void ChangeGray(int gray) final { ctrl.ChangeGray(gray); }

    void FillMesh(MeshBuilder& mesh) override;
    void OnCreate() override;

    // Its alpha cuts the image out. Read at creation.
    std::shared_ptr<Texture> SelfMask() const { return seldom_.Get().selfMask; }
    void SetSelfMask(std::shared_ptr<Texture> mask);
    std::optional<std::string> EditorSpriteName() const { return seldom_.Get().editorSpriteName; }
    void SetEditorSpriteName(std::optional<std::string> name);

    // The sprite fills the left, or the bottom, half and its mirror image the other. Last, so that
    // a subclass's flags share their word.
    bool flipLR = false;
    bool flipBT = false;

protected:
    void OnSpriteBound() override;
};

class TRawImage : public WithAlphaTex<RawImage>, public IGrayable {
public:
    static void Describe(Class<TRawImage>& c);

    void ChangeGray(int gray) final { ctrl.ChangeGray(gray); }

    void FillMesh(MeshBuilder& mesh) override;
    void OnCreate() override;

    // Its alpha cuts the image out. Read at creation.
    std::shared_ptr<Texture> selfMask;
};

}  // namespace tarvo

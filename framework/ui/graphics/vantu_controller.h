// The few facts about a kit graphic that decide its shader variant and textures, and the special
// material that it shares with every graphic whose facts are the same.
#pragma once

#include "framework/ui/graphics/t_effect_utils.h"

namespace tarvo {

// Gray modes: -1 none, 0 not gray, 1 gray, 2 the second gray look.
class IGrayable {
public:
    virtual void ChangeGray(int gray) = 0;

protected:
    ~IGrayable() = default;
};

class VantuController {
public:
    // A field of its owner: `VantuController ctrl{*this, [this] { SetMaterialDirty(); }};`
    VantuController(Component& owner, Action<> updateMaterial)
        : UpdateMatEvent(std::move(updateMaterial)), obj(owner) {}
    VantuController(const VantuController&) = delete;
    // An owner that was never active gets no destruction hook, but may have taken a material.
    ~VantuController() { RemoveMaterail(); }

    // For the owner's hooks. There is none for disabling: the material stays taken.
    void OnCreate(std::shared_ptr<Texture> alphaTexture);
    void OnEnable();
    void OnParentChanged();
    void OnDestroy() { RemoveMaterail(); }

    void ChangeGray(int newGray);
    void SetSDF(bool v);
    // Without an old value it takes its material anew even if nothing changes.
    void ChangeAlphaTex(std::shared_ptr<Texture> value, const std::shared_ptr<Texture>& oldValue);
    // Counts from the next switch on.
    void ChangeSelfMask(std::shared_ptr<Texture> value) { selfMaskTex = std::move(value); }

    // Looks for the nearest pixel mask above the owner. Without a parent the known mask stays.
    void UpdateParent();
    void AddMaterial();
    void RemoveMaterail();

    // The special material, or `fallback` if there is none.
    std::shared_ptr<Material> MaterialOr(const std::shared_ptr<Material>& fallback) const {
        return specialMaterial ? specialMaterial->mat : fallback;
    }

    std::shared_ptr<GUIMaterialData> specialMaterial;
    Ref<TPixelMask> mask;
    std::shared_ptr<Texture> _mainTex;
    // Raised when the owner has another material to draw with, be it its default one again.
    Action<> UpdateMatEvent;
    // If set, it is the special material, outside the cache.
    std::shared_ptr<Material> customMaterial;
    bool isSpine = false;

private:
    template <class Fact>
    void Switch(Fact& fact, Fact value);

    Component& obj;
    std::shared_ptr<Texture> alphaTex;
    std::shared_ptr<Texture> selfMaskTex;
    int gray = -1;
    bool isSDF = false;
    bool isNeedCheckOnEnable = true;

    Ref<SceneObject> user_;
    // True also once that mask has been destroyed, when `mask` reads as none.
    bool isMasked_ = false;
    bool ownerHasSpecial_ = false;
};

// Makes a graphic of the base library a kit graphic: its controller follows its lifecycle and
// marks its material dirty. What happens at creation is the subclass's to say.
template <class BaseGraphic>
class Controlled : public BaseGraphic {
public:
    void OnEnable() override {
        BaseGraphic::OnEnable();
        ctrl.OnEnable();
    }

    void OnParentChanged() override {
        BaseGraphic::OnParentChanged();
        ctrl.OnParentChanged();
    }

    void OnDestroy() override {
        BaseGraphic::OnDestroy();
        ctrl.OnDestroy();
    }

    const VantuController& Controller() const { return ctrl; }

protected:
    VantuController ctrl{*this, [this] { this->SetMaterialDirty(); }};
};

}  // namespace tarvo

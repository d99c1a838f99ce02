// The few facts about a kit graphic that decide its shader variant and textures, and the special
// material that it shares with every graphic whose facts are the same.
#pragma once

#include "engine/base/seldom_set.h"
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
    // The owner's own step for a new material, given the owner.
    using MaterialChanged = void (*)(Component& owner);

    // A field of its owner, given a plain function that marks the owner's material dirty, as
    // `[](Component& c) { static_cast<Owner&>(c).SetMaterialDirty(); }`.
    VantuController(Component& owner, MaterialChanged updateMaterial)
        : UpdateMatEvent(updateMaterial), obj(owner) {}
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
    // Its owner's split alpha texture, which the owner keeps here; storing it takes no material.
    const std::shared_ptr<Texture>& AlphaTex() const { return textures_.Get().alphaTex; }
    void StoreAlphaTex(std::shared_ptr<Texture> value) {
        textures_.Set(&Textures::alphaTex, std::move(value));
    }
    // Counts from the next switch on.
    void ChangeSelfMask(std::shared_ptr<Texture> value) {
        textures_.Set(&Textures::selfMaskTex, std::move(value));
    }

    // Looks for the nearest pixel mask above the owner. Without a parent the known mask stays.
    void UpdateParent();
    void AddMaterial();
    void RemoveMaterail();

    // The special material, or `fallback` if there is none.
    std::shared_ptr<Material> MaterialOr(const std::shared_ptr<Material>& fallback) const {
        return specialMaterial ? specialMaterial->mat : fallback;
    }

    // The texture for "_MainTex" of the special material; counts from the next switch on.
    const std::shared_ptr<Texture>& MainTex() const { return textures_.Get()._mainTex; }
    void SetMainTex(std::shared_ptr<Texture> texture) {
        textures_.Set(&Textures::_mainTex, std::move(texture));
    }
    // If set, it is the special material, outside the cache; counts from the next switch on.
    const std::shared_ptr<Material>& CustomMaterial() const {
        return textures_.Get().customMaterial;
    }
    void SetCustomMaterial(std::shared_ptr<Material> material) {
        textures_.Set(&Textures::customMaterial, std::move(material));
    }

    std::shared_ptr<GUIMaterialData> specialMaterial;
    Ref<TPixelMask> mask;
    // Raised when the owner has another material to draw with, be it its default one again.
    MaterialChanged UpdateMatEvent;

private:
    template <class Store>
    void Switch(Store store);

    // Most graphics have none of these.
    struct Textures {
        std::shared_ptr<Texture> alphaTex;
        std::shared_ptr<Texture> selfMaskTex;
        std::shared_ptr<Texture> _mainTex;
        std::shared_ptr<Material> customMaterial;
    };

    Component& obj;
    SeldomSet<Textures> textures_;
    Ref<SceneObject> user_;
    int gray = -1;
    bool isSDF = false;
    bool isNeedCheckOnEnable = true;
    // True also once that mask has been destroyed, when `mask` reads as none.
    bool isMasked_ = false;
    bool ownerHasSpecial_ = false;

public:
    bool isSpine = false;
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
    VantuController ctrl{
        *this, [](Component& owner) { static_cast<Controlled&>(owner).SetMaterialDirty(); }};
};

}  // namespace tarvo

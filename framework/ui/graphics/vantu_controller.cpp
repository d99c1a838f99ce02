/*
 * Swaps a graphic's special material whenever a fact that selects it changes. The setters compare
 * first and then go through Switch, which releases, stores and acquires in that order. Acquiring
 * also registers the material with the mask and tells the owner to redraw.
 */
#include "framework/ui/graphics/vantu_controller.h"

#include "framework/ui/graphics/t_pixel_mask.h"

namespace tarvo {

template <class Store>
void VantuController::Switch(Store store) {
    // Release comes before the store because RemoveMaterail must reach the mask that was given the
    // material, not its successor.
    RemoveMaterail();
    store();
    AddMaterial();
}

void VantuController::OnCreate(std::shared_ptr<Texture> alphaTexture) {
    ChangeAlphaTex(std::move(alphaTexture), nullptr);
    isNeedCheckOnEnable = true;
}

void VantuController::OnEnable() {
    if (std::exchange(isNeedCheckOnEnable, false)) UpdateParent();
}

void VantuController::OnParentChanged() {
    if (obj.IsActiveAndEnabled()) {
        UpdateParent();
    } else {
        isNeedCheckOnEnable = true;
    }
}

void VantuController::ChangeGray(int newGray) {
    if (newGray != gray) Switch([&] { gray = newGray; });
}

void VantuController::SetSDF(bool v) {
    if (v != isSDF) Switch([&] { isSDF = v; });
}

void VantuController::ChangeAlphaTex(std::shared_ptr<Texture> value,
                                     const std::shared_ptr<Texture>& oldValue) {
    // With no living old value the switch runs even for equal textures, which is how OnCreate gets
    // its first material.
    if (value != oldValue || !IsAlive(oldValue)) {
        Switch([&] { textures_.Set(&Textures::alphaTex, std::move(value)); });
    }
}

void VantuController::UpdateParent() {
    if (!obj.GetTransform().Parent()) return;
    TPixelMask* const nearest = TEffectUtils::GetComonentInParent<TPixelMask>(obj.GetSceneObject());
    // A destroyed mask reads as null, just like no mask. The flag tells them apart, so the
    // material taken for the lost mask is still replaced.
    if (nearest == mask.Get() && isMasked_ == (nearest != nullptr)) return;
    Switch([&] { mask = nearest; });
}

void VantuController::AddMaterial() {
    if (specialMaterial) RemoveMaterail();
    SceneObject& user = obj.GetSceneObject();
    isMasked_ = static_cast<bool>(mask);
    const Textures& textures = textures_.Get();
    if (IsAlive(textures.customMaterial)) {
        const std::string id = std::to_string(textures.customMaterial->InstanceId());
        specialMaterial =
            std::make_shared<GUIMaterialData>(GUIMaterialData{id, textures.customMaterial});
    } else {
        specialMaterial =
            TEffectUtils::GetGraphicMaterial(user, textures.alphaTex, mask.Get(), gray, isSpine,
                                             textures._mainTex, isSDF, textures.selfMaskTex);
    }
    // A reference to the user, which its release needs, costs the object a slot: most graphics
    // take no special material and need none.
    user_ = specialMaterial ? Ref<SceneObject>(user) : nullptr;
    // The owner is told on gaining, replacing or losing a special material, but not when it had
    // none and still has none.
    if (std::exchange(ownerHasSpecial_, specialMaterial != nullptr) || specialMaterial) {
        if (UpdateMatEvent) UpdateMatEvent(obj);
    }
    if (mask) mask->HandleMat(specialMaterial);
}

void VantuController::RemoveMaterail() {
    if (!specialMaterial) return;
    TEffectUtils::ClearMaterial(user_, specialMaterial);
    if (mask) mask->RemoveMat(specialMaterial);
    specialMaterial = nullptr;
}

}  // namespace tarvo

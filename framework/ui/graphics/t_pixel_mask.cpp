/*
 * Clips graphics by writing rectangles, fades and a texture into the materials they draw with.
 * Controllers hand materials in through HandleMat and take them back through RemoveMat, which
 * together keep one counted entry for each material id. While the mask is enabled, UpdateRect runs
 * after each UI rebuild and refreshes the entries. Nested masks are linked through ctrl.mask, and
 * GetRect follows those links outwards.
 */
#include "framework/ui/graphics/t_pixel_mask.h"

#include "engine/reflect/class.h"
#include "engine/ui/rebuild.h"
#include "framework/ui/graphics/shader_name_id_cache.h"

namespace tarvo {
namespace {

// Serves as the outer rectangle of a mask that has none around it, so that the shader needs no
// separate case.
constexpr Rect kEverywhere{-1e7f, -1e7f, 2e7f, 2e7f};

// A mask that leaves the hierarchy remembers its outer one, so two can come to name each other.
constexpr int kDeepestNesting = 256;

Vector4 AsVector(Rect rect) { return {rect.Min(), rect.Size()}; }

}  // namespace

void TPixelMask::Describe(Class<TPixelMask>& c) {
    c.Base<TRawImage>()
        .Summary(
            "Clips the kit graphics under it to its rectangle, and to its texture's alpha, in "
            "their shader, and keeps the pointer from them outside it; it draws nothing, and "
            "masks nest.")
        .Field("fade", &TPixelMask::fade,
               "how far the top, bottom, left and right edges fade, each 0..1 of the mask; all 0 "
               "for hard edges, which is settled for a graphic when it comes under the mask")
        .Field("fadePower", &TPixelMask::fadePower, "how steeply those four edges fade")
        .Field("showMaskGraphic", &TPixelMask::showMaskGraphic,
               "has no effect; the mask never draws")
        .Method("GetRect", &TPixelMask::GetRect,
                "its rectangle in world space, cut by the masks around it; disjoint masks give a "
                "negative size")
        .Method("UpdateRect", &TPixelMask::UpdateRect,
                "writes its rectangles and fades into what it clips; runs by itself each frame "
                "while it is enabled");
}

// Graphics that share a material share its entry: three of them bring the count to 3, but only the
// first sets the texture and keywords.
void TPixelMask::HandleMat(const std::shared_ptr<GUIMaterialData>& matData) {
    if (!matData) return;
    MaterialData& held = managedMaterials[matData->id];
    if (held.count++ > 0) return;
    held.mat = matData->mat;
    held.mat->SetTexture(ShaderNameIDCache::GetID("_ClipTex"), GetTexture());
    // Exactly one of the two mask keywords is on, chosen here and not revisited by UpdateRect.
    const bool fades = !Approximately(fade, Vector4(0));
    held.mat->SetKeyword("_MASK_FADE", fades);
    held.mat->SetKeyword("_MASK", !fades);
    held.mat->DisableKeyword("_USE_3DMASK");
    GetTransform().SetChanged(true);
}

// Must be called once for each HandleMat with the same data. The entry goes with its last user, so
// the next HandleMat for that id sets the material up afresh.
void TPixelMask::RemoveMat(const std::shared_ptr<GUIMaterialData>& matData) {
    if (!matData) return;
    const auto held = managedMaterials.find(matData->id);
    if (held != managedMaterials.end() && --held->second.count == 0) managedMaterials.erase(held);
}

Rect TPixelMask::GetRect() const {
    Vector2 low(-INFINITY);
    Vector2 high(INFINITY);
    const TPixelMask* mask = this;
    // The depth limit ends the walk when masks name each other in a ring.
    for (int depth = 0; mask && depth < kDeepestNesting; ++depth, mask = mask->ctrl.mask.Get()) {
        const std::array<Vector3, 4> corners = mask->GetTransform().WorldCorners();
        low = glm::max(low, Vector2(corners[0]));
        high = glm::min(high, Vector2(corners[2]));
    }
    return Rect::FromCorners(low, high);
}

// The inner rectangle is in the mask's own space, which is why the world-to-local matrix goes with
// it; the outer one stays in world space.
void TPixelMask::UpdateRect() {
    if (managedMaterials.empty()) return;
    const Matrix4 toLocal = GetTransform().WorldToLocal();
    const std::pair<PropertyId, Vector4> vectors[] = {
        {ShaderNameIDCache::GetID("_WorldRect"),
         AsVector(ctrl.mask ? ctrl.mask->GetRect() : kEverywhere)},
        {ShaderNameIDCache::GetID("_InnerRect"), AsVector(GetTransform().GetRect())},
        {ShaderNameIDCache::GetID("_Fade"), fade},
        {ShaderNameIDCache::GetID("_FadePower"), fadePower}};
    for (const auto& [key, held] : managedMaterials) {
        // An entry can outlast its material, since only RemoveMat erases it.
        if (!IsAlive(held.mat)) continue;
        held.mat->SetMatrix("_clipMatrix", toLocal);
        for (const auto& [property, value] : vectors) held.mat->SetVector(property, value);
    }
}

// A disabled mask lets every point through.
bool TPixelMask::IsRaycastLocationValid(Vector2 screenPoint, const Camera* camera) const {
    return !IsActiveAndEnabled() || RectContainsScreenPoint(GetTransform(), screenPoint, camera);
}

// Later than a late update, so that the clip never trails what another late update, a layout or a
// canvas that follows its camera has moved.
void TPixelMask::OnEnable() {
    everyFrame_ = UiRebuild::OnRebuilt().Add([this] { UpdateRect(); });
    TRawImage::OnEnable();
}

void TPixelMask::OnDisable() {
    // The listener captures this mask, so it must not stay registered after disabling.
    UiRebuild::OnRebuilt().Remove(everyFrame_);
    TRawImage::OnDisable();
}

}  // namespace tarvo

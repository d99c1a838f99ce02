/*
 * Shows sprites by name through the asynchronous loader, and draws a variant with rounded corners.
 * SetSpriteName releases the old asset, hides the image and starts a load; Show then puts the
 * sprite in, enables the image, and carries out the size and pivot requests made while it was
 * hidden. Being enabled is thus also the sign that those requests can run at once. A request
 * number, raised by each Release, keeps late answers from touching the image.
 */
#include "framework/ui/graphics/t_image.h"

#include "engine/reflect/class.h"
#include "framework/assets/loader.h"

namespace tarvo {

void TImage::Describe(Class<TImage>& c) {
    c.Base<TXImage>()
        .Summary(
            "A kit image that shows a sprite by name: it loads the sprite, localised first if "
            "asked, and stays hidden until the sprite is there.")
        .Property("spriteName", &TImage::SpriteName, &TImage::SetSpriteName, kNotAuthored,
                  "the sprite's name, after localisation; setting another loads it, nil or \"\" "
                  "hides the image, and a name that fails to load is logged and stays hidden")
        .Field("isUseMultiLanguage", &TImage::isUseMultiLanguage,
               "whether names go through getValueFunc, and editorSpriteName loads at the start")
        .Callback("onSpriteLoaded", &TImage::onSpriteLoaded,
                  "runs after each sprite that arrives, once it shows and the waiting size and "
                  "pivot requests are done")
        .Callback("getValueFunc", &TImage::getValueFunc,
                  "asked with a sprite name, for every image that localises; its answer, a name "
                  "or nil, is what loads")
        .Method("SetPivot", &TImage::SetPivot,
                "moves the rectangle's pivot to the sprite's own; asked while the image is "
                "hidden, it is done after every load from then on")
        .Method("SetRatioSize", &TImage::SetRatioSize,
                "sizes the rectangle to fit the sprite into a box (width, height) with its "
                "proportions kept; asked while hidden, it is done after every load from then on")
        .Static("ClearCache", &TImage::ClearCache, "does nothing; kept for scripts");
}

void TImage::SetSpriteName(std::optional<std::string> name) {
    if (name == "") name.reset();
    // Follows the name that was asked for, before localisation, and also when the name turns out
    // to be unchanged.
    SetEnabled(name.has_value());
    if (isUseMultiLanguage && getValueFunc) {
        name = Convert<std::optional<std::string>>::From(getValueFunc(name));
    }
    // Compared after localisation, as _spriteName holds the localised name. The callbacks above
    // may have destroyed the image, and then no load may start.
    if (name == _spriteName || IsDestroyed()) return;
    isDynamic = true;
    // Has to run before the name changes, because it finds the asset to unload through
    // _spriteName.
    Release();
    _spriteName = std::move(name);
    if (_spriteName) Load();
}

void TImage::Load() {
    // An answer counts only if the image lives and no Release came since. If request 4 is loading
    // when another name is set, the number becomes 5 and the answer to 4 is dropped.
    const auto ifCurrent = [self = Ref<TImage>(this), request = request_] {
        return self && self->request_ == request ? self.Get() : nullptr;
    };
    const auto arrived = [ifCurrent](const std::shared_ptr<Object>& asset) {
        if (TImage* image = ifCurrent()) image->Show(std::dynamic_pointer_cast<Sprite>(asset));
    };
    // A copy, as _spriteName may have changed by the time the load fails.
    const std::string name = *_spriteName;
    const auto failed = [ifCurrent, name] {
        TImage* const image = ifCurrent();
        if (!image) return;
        // Nothing was lent, so a later Release must not unload it.
        image->holdsCurUsing_ = false;
        Log::Error("Could not find the sprite " + name);
    };
    SetEnabled(false);
    // Disabling can run other code, which may have set another name or destroyed the image.
    if (!ifCurrent()) return;
    // Set before the call, so that a failure reported from inside LoadAsset is not overwritten.
    holdsCurUsing_ = true;
    lender_ = Loader::Instance();
    Loader::LoadAsset(name, arrived, failed, &TypeOf<Sprite>());
}

void TImage::Show(std::shared_ptr<Sprite> sprite) {
    Image::SetSprite(sprite);
    // An asset that is no sprite arrives as null and leaves the alpha texture alone.
    if (sprite) SetAlphaTex(sprite->alphaTexture);
    // Must come before the requests below, which would only be put off again on a disabled image.
    // Their flags stay set, so they run after each load; the ratio size comes last and wins over
    // the native size.
    SetEnabled(true);
    if (checkNativeSize) SetNativeSize();
    if (checkPivot) SetPivot();
    if (checkRatioSize) SetRatioSize(crsWidth, crsHeight);
    onSpriteLoaded();
}

void TImage::Release() {
    // Raised even when nothing is held, to cancel what is still under way.
    ++request_;
    const std::optional<std::string> held = CurUsing();
    // Cleared before the unload, so that a second Release does not give the asset back twice.
    holdsCurUsing_ = false;
    if (held && lender_) Loader::UnLoadAssetWithName(*held);
}

const std::optional<std::string>& TImage::CurUsing() const {
    static const std::optional<std::string> none;
    return holdsCurUsing_ ? _spriteName : none;
}

void TImage::SetNativeSize() {
    if (IsEnabled()) {
        TXImage::SetNativeSize();
    } else {
        checkNativeSize = true;
    }
}

void TImage::SetPivot() {
    if (!IsEnabled()) {
        checkPivot = true;
    } else if (const auto sprite = GetSprite(); sprite && sprite->texture) {
        // A pivot of (32, 16) in a sprite of 64 by 64 becomes (0.5, 0.25).
        GetTransform().SetPivot(sprite->pivot / sprite->rect.Size());
    }
}

void TImage::SetRatioSize(float width, float height) {
    if (!IsEnabled()) {
        // Only the last box asked for while hidden is kept.
        crsWidth = width;
        crsHeight = height;
        checkRatioSize = true;
        return;
    }
    Vector2 size(width, height);
    if (const auto sprite = GetSprite(); sprite && sprite->texture) {
        // The smaller ratio makes both sides fit: a 200 by 50 sprite in a 100 by 100 box has
        // ratios 0.5 and 2, and becomes 100 by 25. Without a sprite texture the box itself is the
        // size.
        const Vector2 ratio = size / sprite->rect.Size();
        size = sprite->rect.Size() * std::min(ratio.x, ratio.y);
    }
    GetTransform().SetSizeDelta(size);
}

void TImage::FillMesh(MeshBuilder& mesh) {
    // Once a name has been set, an image without a sprite draws nothing instead of what the base
    // class would draw.
    if (isDynamic && !GetSprite()) return mesh.Clear();
    TXImage::FillMesh(mesh);
}

void TImage::OnStart() {
    TXImage::OnStart();
    if (isUseMultiLanguage) SetSpriteName(EditorSpriteName());
}

void TImage::OnDestroy() {
    TXImage::OnDestroy();
    // Gives the asset back and makes answers still to come void.
    Release();
}

void TCircleCornerImage::Describe(Class<TCircleCornerImage>& c) {
    c.Base<TImage>()
        .Summary("A TImage drawn with four rounded corners, and without self mask or mirroring.")
        .Field("smoothDelta", &TCircleCornerImage::smoothDelta,
               "points per radian along each corner's arc, at most 100; 0 cuts the corners "
               "straight")
        .Field("radius", &TCircleCornerImage::radius,
               "the corners' radius, in the rectangle's units; nothing keeps it within the "
               "rectangle");
}

// Builds a fan of triangles around the rectangle's centre, with the rim running counterclockwise
// through the four corner arcs.
void TCircleCornerImage::FillMesh(MeshBuilder& mesh) {
    const auto sprite = ShownSprite();
    if (!sprite || !sprite->texture) return TImage::FillMesh(mesh);

    const Rect rect = DrawingRect(*sprite);
    const Vector4 uv = sprite->OuterUv();
    const Color32 color = ToColor32(GetColor());
    mesh.Clear();
    // addVertex divides by the rectangle's size, so an empty one has to end here.
    if (rect.width == 0 || rect.height == 0) return;
    const auto addVertex = [&](Vector2 at) {
        const Vector2 across = (at - rect.Min()) / rect.Size();
        mesh.AddVertex({at, 0}, color, glm::mix(Vector2(uv), Vector2(uv.z, uv.w), across));
    };
    addVertex(rect.Center());

    constexpr float kQuarter = kPi / 2;
    // The angle between points: a smoothDelta of 2 gives 0.5, so each corner gets points at 0.5,
    // 1.0, 1.5 and a last one at a quarter turn.
    const float step = smoothDelta ? std::max(1.0f / smoothDelta, 0.01f) : kQuarter;
    const Vector2 low = rect.Min() + radius;
    const Vector2 high = rect.Max() - radius;
    const std::pair<Vector2, float> arcs[] = {
        {{high.x, low.y}, -kQuarter}, {high, 0}, {{low.x, high.y}, kQuarter}, {low, kPi}};
    for (const auto& [center, start] : arcs) {
        for (float angle = 0; angle < kQuarter;) {
            // Clamped so that the arc ends exactly at the quarter turn, which also ends the loop.
            angle = std::min(angle + step, kQuarter);
            addVertex(center + Vector2(std::cos(start + angle), std::sin(start + angle)) * radius);
        }
    }

    const int last = mesh.VertexCount() - 1;
    // The newer rim point goes first, so the triangles wind clockwise, as the one that closes the
    // fan does. With 16 rim points this makes 15 triangles, and the closing one is the sixteenth.
    for (int i = 2; i <= last; ++i) mesh.AddTriangle(0, i, i - 1);
    mesh.AddTriangle(0, 1, last);
}

}  // namespace tarvo

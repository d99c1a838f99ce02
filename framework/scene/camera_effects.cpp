/*
 * Works on camera pictures in two independent components. GaussianBlur shrinks the picture, blurs
 * it back and forth between two temporary textures and mixes it with the sharp one. CameraShot
 * points a camera at a texture of its own; GetScreenTexture starts a routine that stores a
 * request, and the after-render listener fulfils it by writing the PNG and calling back.
 */
#include "framework/scene/camera_effects.h"

#include "engine/base/files.h"
#include "engine/reflect/class.h"
#include "engine/render/painter.h"

namespace tarvo {

void GaussianBlur::Describe(Class<GaussianBlur>& c) {
    c.Base<Component>()
        .Summary("Blurs the picture of the camera it is on.")
        .Field("BlurRadius", &GaussianBlur::BlurRadius, "how far each pass spreads, in pixels")
        .Field("downSample", &GaussianBlur::downSample,
               "how many times the picture is halved before blurring")
        .Field("iteration", &GaussianBlur::iteration, "how many vertical and horizontal passes")
        .Field("fade", &GaussianBlur::fade, kHidden, "how much of the blur shows, from 0 to 1");
}

void GaussianBlur::PostProcess(RenderTexture& source, RenderTexture& destination) {
    Material& mat = *Material::Keep(_mat, "Custom/GaussianBlur");
    // Each step of the shift halves the side: with downSample 3, 1080 becomes 135. A side of 5
    // would become 0, so the result is held at 1 or more. The clamp keeps the shift count valid
    // for an int, whatever a script has set.
    const auto shrunk = [&](int side) { return std::max(side >> Clamp(downSample, 0, 30), 1); };
    const auto a = RenderTexture::Temporary(shrunk(source.Width()), shrunk(source.Height()));
    const auto b = RenderTexture::Temporary(a->Width(), a->Height());

    Painter::Blit(source, *a);
    // Each round goes from a to b vertically and back to a horizontally, so the result is in a
    // however many rounds there are. With iteration 0 or less, a just holds the shrunken picture.
    for (int i = 0; i < iteration; ++i) {
        mat.SetVector("_offsets", {0, BlurRadius, 0, 0});
        Painter::Blit(*a, *b, &mat, 0);
        mat.SetVector("_offsets", {BlurRadius, 0, 0, 0});
        Painter::Blit(*b, *a, &mat, 0);
    }
    mat.SetTexture("_OrgTex", std::static_pointer_cast<Texture>(source.shared_from_this()));
    mat.SetFloat("fade", fade);
    Painter::Blit(*a, destination, &mat, 1);
    // The source is a temporary too, and goes back once nobody holds it.
    mat.SetTexture("_OrgTex", nullptr);
}

void CameraShot::Describe(Class<CameraShot>& c) {
    using Self = CameraShot;
    c.Base<Component>()
        .Summary("Has a camera render into a texture, which a raw image shows or a PNG file keeps.")
        .Field("cameraForRender", &Self::cameraForRender,
               "the camera that renders into the texture")
        .Field("instance", &instance, "the capture component made last")
        .Field("renderWidth", &Self::renderWidth,
               "the texture's width in pixels; 0 or less takes the screen's height")
        .Field("renderHeight", &Self::renderHeight,
               "the texture's height in pixels; 0 or less takes the screen's height")
        .Field("depth", &Self::depth, "the depth-buffer bits of the texture, 0 for none")
        .Method("GetScreenTexture", &Self::GetScreenTexture,
                "after two frame ends and the next render, saves the picture to a path (nil: "
                "Screenshot.png in the app's data) and then calls the function given first")
        .Method("RenderUIRawTexture", &Self::RenderUIRawTexture,
                "makes a new texture for the camera and has a raw image show it")
        .Method("CaptureScreen", &Self::CaptureScreen,
                "saves the texture as an RGB PNG file at a path, or Screenshot.png in the app's "
                "data for nil");
}

void CameraShot::Init() {
    // Without a camera rt stays as it was, and CaptureScreen throws if there is none. With one,
    // each call replaces the texture, so a raw image given the earlier one has to be given the new
    // one, as RenderUIRawTexture does.
    if (!cameraForRender) return;
    if (renderWidth <= 0) renderWidth = Screen::Height();
    if (renderHeight <= 0) renderHeight = Screen::Height();
    rt = std::make_shared<RenderTexture>(renderWidth, renderHeight, depth);
    cameraForRender->targetTexture = rt;
}

void CameraShot::RenderUIRawTexture(TRawImage& rawImage) {
    Init();
    rawImage.SetTexture(rt);
}

void CameraShot::CaptureScreen(const std::optional<std::string>& file) const {
    // The logged word answers whether the texture is missing, so "False" is the good case.
    Log::Message(IsAlive(rt) ? "rt :False" : "rt :True");
    if (!IsAlive(rt)) throw Error("CameraShot has nothing to capture: it needs a cameraForRender");
    const std::string target = file.value_or(App::appFolder + "/Screenshot.png");
    WriteFile(target, EncodePng(Painter::Read(*rt), PngChannels::Rgb));
    Log::Message("截屏了一张图片:\u00A0" + target);
}

void CameraShot::GetScreenTexture(Action<> cb, std::optional<std::string> file) {
    StartRoutine(RequestCapture(std::move(cb), std::move(file)));
}

Routine CameraShot::RequestCapture(Action<> cb, std::optional<std::string> file) {
    co_await EndOfFrame{};
    co_await EndOfFrame{};
    // There is one slot for path and callback, so a request stored before the previous one was
    // served replaces it. The callback is what marks a request as waiting: with an empty one,
    // CaptureIfRequested does nothing.
    path = std::move(file);
    callback = std::move(cb);
}

void CameraShot::OnEnable() {
    // The lambda holds a bare this, so the id is kept for OnDisable to remove the listener.
    afterRender_ = Camera::AfterRender().Add([this](Camera&) { CaptureIfRequested(); });
}

void CameraShot::OnStart() {
    // A raw image may show the texture already, and would be left with one that nobody draws into.
    if (!rt) Init();
}

void CameraShot::CaptureIfRequested() {
    // Taken first, so that a capture that fails is not tried again in every frame.
    const Action<> done = std::exchange(callback, nullptr);
    if (!done) return;
    // The callback runs after the file is written; if CaptureScreen throws, it is skipped.
    Guarded([&] {
        CaptureScreen(path);
        done();
    });
}

}  // namespace tarvo

// What is done with a camera's picture: blurring it, showing it in the UI, saving it.
#pragma once

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/app.h"
#include "framework/ui/graphics/kit_graphics.h"

namespace tarvo {

class GaussianBlur final : public Component, public IPostProcess {
public:
    static void Describe(Class<GaussianBlur>& c);

    void PostProcess(RenderTexture& source, RenderTexture& destination) override;

    float BlurRadius = 1;
    // The picture is halved this many times first.
    int downSample = 3;
    int iteration = 3;

private:
    // From the sharp picture at 0 to the blurred one at 1.
    float fade = 1;
    std::shared_ptr<Material> _mat;
};

class CameraShot final : public Component {
public:
    static void Describe(Class<CameraShot>& c);

    void RenderUIRawTexture(TRawImage& rawImage);
    // As a PNG file; without a path, "Screenshot.png" in the app's folder.
    void CaptureScreen(const std::optional<std::string>& file) const;
    // Captures once two more frames are drawn, and then calls back unless that failed.
    void GetScreenTexture(Action<> cb, std::optional<std::string> file);

    void OnCreate() override { instance = this; }
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override { Camera::AfterRender().Remove(afterRender_); }

    static inline Ref<CameraShot> instance;
    Ref<Camera> cameraForRender;
    // Each becomes the screen's height unless it is above 0.
    int renderWidth = Screen::Height();
    int renderHeight = Screen::Height();
    int depth = 0;

private:
    void Init();
    Routine RequestCapture(Action<> cb, std::optional<std::string> file);
    void CaptureIfRequested();

    std::shared_ptr<RenderTexture> rt;
    Action<> callback;
    std::optional<std::string> path;
    ListenerId afterRender_{};
};

}  // namespace tarvo

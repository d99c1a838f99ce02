// A view of the scene, along its transform's z axis, drawn to the screen or into a texture.
#pragma once

#include <span>

#include "engine/base/event.h"
#include "engine/render/render_texture.h"
#include "engine/scene/component.h"

namespace tarvo::engine {

// What a camera clears before it draws; Color includes the depth.
enum class ClearMode { Color, Depth, Nothing };
void Describe(Enum<ClearMode>& e);

// Enabled components on a camera's object that implement this rework its picture, in their order.
class IPostProcess {
public:
    virtual void PostProcess(RenderTexture& source, RenderTexture& destination) = 0;

protected:
    ~IPostProcess() = default;
};

class Camera final : public Component {
public:
    static void Describe(Class<Camera>& c);

    // Those that are active and enabled, the oldest first.
    static std::span<Camera* const> All();
    // The one on an object named "Main Camera".
    static Camera* Main();
    // The one that is drawing, or whose steps are running.
    static Camera* Current() { return current.Get(); }
    // The after-render step: raised when a camera's picture is complete.
    static Event<Camera&>& AfterRender();

    // Of its target texture, or of the screen.
    Vector2 PixelSize() const;
    float Aspect() const { return PixelSize().x / PixelSize().y; }
    // How many world units the view is high at a distance in front of the camera.
    float ViewHeightAt(float distance) const;
    bool SeesLayer(int layer) const { return (static_cast<unsigned>(cullingMask) >> layer) & 1; }

    // The camera's scale plays no part in these.
    Matrix4 WorldToView() const;
    Matrix4 Projection() const;

    // The z of a screen or viewport point is its distance in front of the camera. The viewport
    // runs from 0 to 1.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // These start on the near plane.
    Ray ViewportPointToRay(Vector2 viewport) const;
    Ray ScreenPointToRay(Vector2 screen) const { return ViewportPointToRay(screen / PixelSize()); }

    void OnEnable() override;
    void OnDisable() override;

    bool orthographic = false;
    // Half the height of an orthographic view.
    float orthographicSize = 5;
    // Vertical, in degrees.
    float fieldOfView = 60;
    float nearPlane = 0.1f;
    float farPlane = 1000;
    // Cameras draw in ascending depth.
    float depth = 0;
    // A bit for each layer that it sees.
    int cullingMask = -1;
    ClearMode clearMode = ClearMode::Color;
    Color backgroundColor = Color::Black();
    std::shared_ptr<RenderTexture> targetTexture;

    // Set by whoever draws.
    static inline Ref<Camera> current;
};

}  // namespace tarvo::engine

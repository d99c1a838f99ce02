#include "engine/render/camera.h"

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/reflect/class.h"
#include "engine/render/frame_drawing.h"
#include "engine/scene/app.h"
#include "engine/scene/scene_object.h"

namespace tarvo::engine {
namespace {

std::vector<Camera*> cameras;

}  // namespace

void Describe(Enum<ClearMode>& e) { e.Values({"Color", "Depth", "Nothing"}); }

void Camera::Describe(Class<Camera>& c) {
    c.Base<Component>()
        .StaticProperty("main", &Camera::Main)
        .StaticProperty("current", &Camera::Current)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearPlane", &Camera::nearPlane)
        .Field("farPlane", &Camera::farPlane)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("clearMode", &Camera::clearMode)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("targetTexture", &Camera::targetTexture)
        .Property("aspect", &Camera::Aspect)
        .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
        .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
        .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
        .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint)
        .Method("ScreenPointToRay", [](Camera& self, Vector2 screen) {
            const Ray ray = self.ScreenPointToRay(screen);
            return std::tuple(ray.origin, ray.direction);
        });
}

std::span<Camera* const> Camera::All() { return cameras; }

Camera* Camera::Main() {
    const auto found = std::ranges::find(cameras, "Main Camera", &Camera::Name);
    return found == cameras.end() ? nullptr : *found;
}

Event<Camera&>& Camera::AfterRender() {
    static auto* const event = new Event<Camera&>;
    return *event;
}

Vector2 Camera::PixelSize() const {
    if (!IsAlive(targetTexture)) return Screen::Size();
    return {targetTexture->Width(), targetTexture->Height()};
}

float Camera::ViewHeightAt(float distance) const {
    if (orthographic) return 2 * orthographicSize;
    return 2 * distance * std::tan(fieldOfView * kDegreesToRadians / 2);
}

Matrix4 Camera::WorldToView() const {
    const Transform& transform = GetTransform();
    return glm::translate(glm::mat4_cast(glm::conjugate(transform.Rotation())),
                          -transform.Position());
}

Matrix4 Camera::Projection() const {
    const Vector2 half = Vector2(Aspect(), 1) * ViewHeightAt(nearPlane) / 2.0f;
    return orthographic ? glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearPlane, farPlane)
                        : glm::frustumLH_NO(-half.x, half.x, -half.y, half.y, nearPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = MultiplyPoint(WorldToView(), world);
    const float height = ViewHeightAt(view.z);
    if (height == 0) return {0.5f, 0.5f, view.z};
    return {Vector2(view) / (Vector2(Aspect(), 1) * height) + 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Vector2 size = Vector2(Aspect(), 1) * ViewHeightAt(viewport.z);
    const Vector3 view((Vector2(viewport) - 0.5f) * size, viewport.z);
    return GetTransform().Position() + GetTransform().Rotation() * view;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return WorldToViewportPoint(world) * Vector3(PixelSize(), 1);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(screen / Vector3(PixelSize(), 1));
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    const Vector2 spread = Vector2(Aspect(), 1) * (orthographic ? 0 : ViewHeightAt(1));
    const Vector3 direction((viewport - 0.5f) * spread, 1);
    return {ViewportToWorldPoint({viewport, nearPlane}),
            GetTransform().Rotation() * Normalized(direction)};
}

void Camera::OnEnable() {
    cameras.push_back(this);
    FrameDrawing::JoinFrameLoop();
}

void Camera::OnDisable() { std::erase(cameras, this); }

}  // namespace tarvo::engine

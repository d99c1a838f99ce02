/*
 * Keeps the list of enabled cameras and converts points between the world, a camera's viewport and
 * its pixels. Screen points go through viewport points, scaled by PixelSize, and viewport points
 * get their world extent from ViewHeightAt. Projection takes its extent from the same function, so
 * what is drawn and what is picked agree. OnEnable and OnDisable maintain the list that All and
 * Main read.
 */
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

// Not owned, and in the order of enabling: a camera that is disabled and enabled again moves to
// the end. All hands out a view of this vector, so enabling or disabling a camera while walking it
// can invalidate the walk.
std::vector<Camera*> cameras;

}  // namespace

void Describe(Enum<ClearMode>& e) {
    // The names carry no values of their own here; they stand in the order of ClearMode's
    // enumerators.
    e.Summary(
         "What a camera clears before it draws: the colour and the depth, the depth alone, "
         "or nothing.")
        .Values({"Color", "Depth", "Nothing"});
}

void Camera::Describe(Class<Camera>& c) {
    c.Base<Component>()
        .Summary(
            "A view of the scene along its object's z axis, drawn to the screen or into a "
            "texture.")
        .StaticProperty("main", &Camera::Main, "the camera on the object named \"Main Camera\"")
        .StaticProperty("current", &Camera::Current,
                        "the camera that is drawing, or whose after-render steps are running")
        .Field("orthographic", &Camera::orthographic, "true for a flat view without perspective")
        .Field("orthographicSize", &Camera::orthographicSize,
               "half the height of a flat view, in world units")
        .Field("fieldOfView", &Camera::fieldOfView, "the height of a perspective view, in degrees")
        .Field("nearPlane", &Camera::nearPlane,
               "the distance in world units, along its view, at which what it sees begins; "
               "above 0")
        .Field("farPlane", &Camera::farPlane,
               "the distance in world units, along its view, beyond which nothing is drawn; "
               "beyond nearPlane")
        .Field("depth", &Camera::depth, "cameras draw in ascending depth, so higher ones on top")
        .Field("cullingMask", &Camera::cullingMask, "the layers it sees: bit n set for layer n")
        .Field("clearMode", &Camera::clearMode, "what it clears before it draws")
        .Field("backgroundColor", &Camera::backgroundColor, "the colour it clears to")
        .Field("targetTexture", &Camera::targetTexture,
               "the texture it draws into, or nil for the screen")
        .Property("aspect", &Camera::Aspect, "the width of its picture over its height")
        .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint,
                "a world point in screen pixels from the bottom left; z is its distance in front")
        .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint,
                "the world point at a screen point, whose z is the distance in front")
        .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint,
                "a world point in the view's own terms, from (0, 0) at the bottom left to (1, 1)")
        .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint,
                "the world point at a point of the view, in the same terms")
        .Method(
            "ScreenPointToRay",
            [](Camera& self, Vector2 screen) {
                const Ray ray = self.ScreenPointToRay(screen);
                // A script gets the ray as two results, the origin first.
                return std::tuple(ray.origin, ray.direction);
            },
            "the ray through a screen point: its origin on the near plane, and its direction");
}

std::span<Camera* const> Camera::All() { return cameras; }

Camera* Camera::Main() {
    // Disabled cameras aren't in the list, so they are not found; of several with this name, the
    // one enabled first wins.
    const auto found = std::ranges::find(cameras, "Main Camera", &Camera::Name);
    return found == cameras.end() ? nullptr : *found;
}

Event<Camera&>& Camera::AfterRender() {
    // Never deleted, so it stays usable while other statics are destroyed at exit.
    static auto* const event = new Event<Camera&>;
    return *event;
}

Vector2 Camera::PixelSize() const {
    if (!IsAlive(targetTexture)) return Screen::Size();
    return {targetTexture->Width(), targetTexture->Height()};
}

float Camera::ViewHeightAt(float distance) const {
    if (orthographic) return 2 * orthographicSize;
    // With a fieldOfView of 60, the view at distance 10 is 2 * 10 * tan(30°), about 11.5 units
    // high. A negative distance gives a negative height.
    return 2 * distance * std::tan(fieldOfView * kDegreesToRadians / 2);
}

Matrix4 Camera::WorldToView() const {
    const Transform& transform = GetTransform();
    // The inverse of the camera's placement: a point is first moved by the negated position, then
    // turned by the conjugate, which inverts a unit quaternion.
    return glm::translate(glm::mat4_cast(glm::conjugate(transform.Rotation())),
                          -transform.Position());
}

Matrix4 Camera::Projection() const {
    // Half the view's width and height on the near plane, which is where a frustum's sides are
    // measured.
    const Vector2 half = Vector2(Aspect(), 1) * ViewHeightAt(nearPlane) / 2.0f;
    return orthographic ? glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearPlane, farPlane)
                        : glm::frustumLH_NO(-half.x, half.x, -half.y, half.y, nearPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = MultiplyPoint(WorldToView(), world);
    const float height = ViewHeightAt(view.z);
    // A perspective view has no height in the camera's own plane, so such a point gets the centre
    // instead of a division by zero.
    if (height == 0) return {0.5f, 0.5f, view.z};
    // In a flat view 20 wide and 10 high, a point 5 to the right of the axis gets x = 5 / 20 + 0.5
    // = 0.75. Behind a perspective camera the height is negative, which mirrors x and y about the
    // centre, so check that z is positive.
    return {Vector2(view) / (Vector2(Aspect(), 1) * height) + 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Vector2 size = Vector2(Aspect(), 1) * ViewHeightAt(viewport.z);
    const Vector3 view((Vector2(viewport) - 0.5f) * size, viewport.z);
    return GetTransform().Position() + GetTransform().Rotation() * view;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    // The 1 leaves z as a distance in world units.
    return WorldToViewportPoint(world) * Vector3(PixelSize(), 1);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(screen / Vector3(PixelSize(), 1));
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    // How far the view spreads for each unit of distance; 0 makes the rays of a flat view
    // parallel.
    const Vector2 spread = Vector2(Aspect(), 1) * (orthographic ? 0 : ViewHeightAt(1));
    const Vector3 direction((viewport - 0.5f) * spread, 1);
    return {ViewportToWorldPoint({viewport, nearPlane}),
            GetTransform().Rotation() * Normalized(direction)};
}

void Camera::OnEnable() {
    cameras.push_back(this);
    FrameDrawing::JoinFrameLoop();
}

// Erasing keeps the others in order.
void Camera::OnDisable() { std::erase(cameras, this); }

}  // namespace tarvo::engine

#include "engine/base/math.h"

#include <glm/gtc/quaternion.hpp>

#include <limits>

namespace tarvo::engine {
namespace {

float ToPositiveDegrees(float radians) {
    const float degrees = radians / kDegreesToRadians;
    // Rounding must not turn an angle of zero into one of 360.
    return degrees < -1e-4f ? degrees + 360 : std::max(degrees, 0.0f);
}

}  // namespace

int TruncateToInt(double value) {
    using Limits = std::numeric_limits<int>;
    if (std::isnan(value)) return 0;
    return static_cast<int>(Clamp<double>(value, Limits::min(), Limits::max()));
}

Quaternion FromEuler(Vector3 degrees) {
    const Vector3 radians = degrees * kDegreesToRadians;
    return glm::angleAxis(radians.y, Vector3(0, 1, 0)) *
           glm::angleAxis(radians.x, Vector3(1, 0, 0)) *
           glm::angleAxis(radians.z, Vector3(0, 0, 1));
}

Vector3 ToEuler(Quaternion rotation) {
    const glm::mat3 m = glm::mat3_cast(rotation);
    const float cosX = std::hypot(m[0][1], m[1][1]);
    const float x = std::atan2(-m[2][1], cosX);
    // Looking straight up or down, y and z turn about the same axis: y takes all of it.
    const bool locked = cosX < 1e-5f;
    const float y = locked ? std::atan2(-m[0][2], m[0][0]) : std::atan2(m[2][0], m[2][2]);
    const float z = locked ? 0 : std::atan2(m[0][1], m[1][1]);
    return {ToPositiveDegrees(x), ToPositiveDegrees(y), ToPositiveDegrees(z)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 direction = Normalized(forward);
    if (direction == Vector3(0)) return {};
    if (Normalized(glm::cross(up, direction)) == Vector3(0)) {
        up = std::abs(direction.y) > 0.5f ? Vector3(0, 0, -direction.y) : Vector3(0, 1, 0);
    }
    return glm::quatLookAtLH(direction, up);
}

}  // namespace tarvo::engine

// Vectors, rotations, matrices and rectangles, and the scalar helpers that everything shares.
// Space is x right, y up, z away from the viewer. Vectors start as zero, the others as identity.
#pragma once

#include <glm/common.hpp>
#include <glm/ext/matrix_float4x4.hpp>
#include <glm/ext/quaternion_float.hpp>
#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

namespace tarvo::engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDegreesToRadians = kPi / 180;

// NaN gives `low`; crossed bounds are tested in the order given.
template <class T>
constexpr T Clamp(T value, T low, T high) {
    return !(value >= low) ? low : value > high ? high : value;
}

constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

template <class T>
constexpr T LerpUnclamped(const T& from, const T& to, float t) {
    return from + (to - from) * t;
}

template <class T>
constexpr T Lerp(const T& from, const T& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

// Where `value` lies between the bounds, from 0 to 1; 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

// Towards zero. Unlike a cast it is defined for every number: it saturates, and NaN gives 0.
int TruncateToInt(double value);
inline int FloorToInt(double value) { return TruncateToInt(std::floor(value)); }
inline int CeilToInt(double value) { return TruncateToInt(std::ceil(value)); }
// Halves go to the even neighbour.
inline int RoundToInt(double value) { return TruncateToInt(std::nearbyint(value)); }

template <glm::length_t N>
float SquaredLength(const glm::vec<N, float>& v) {
    return glm::dot(v, v);
}

// The zero vector for one too short to have a direction.
template <glm::length_t N>
glm::vec<N, float> Normalized(const glm::vec<N, float>& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec<N, float>(0);
}

// Equal but for rounding: less than 0.00001 apart.
template <glm::length_t N>
bool Approximately(const glm::vec<N, float>& a, const glm::vec<N, float>& b) {
    return SquaredLength(a - b) < 9.9999994e-11f;
}

// Euler angles are degrees, applied about z, then x, then y. They come back from 0 to 360.
Quaternion FromEuler(Vector3 degrees);
Vector3 ToEuler(Quaternion rotation);

// The rotation that turns +z along `forward` with +y towards `up`; identity without a direction.
Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});

inline Vector3 MultiplyPoint(const Matrix4& matrix, Vector3 point) {
    return Vector3(matrix * Vector4(point, 1));
}

inline Vector3 MultiplyVector(const Matrix4& matrix, Vector3 vector) {
    return Vector3(matrix * Vector4(vector, 0));
}

struct Ray {
    Vector3 At(float distance) const { return origin + direction * distance; }

    Vector3 origin;
    // Of length 1.
    Vector3 direction;
};

// An axis-aligned rectangle, from its bottom left corner.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static Rect FromCorners(Vector2 min, Vector2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {XMax(), YMax()}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return Min() + Size() * 0.5f; }

    // The left and bottom edges are inside, the other two are not.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax(); }

    bool operator==(const Rect&) const = default;
};

}  // namespace tarvo::engine

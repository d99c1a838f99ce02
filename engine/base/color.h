// Colours, with straight (not premultiplied) alpha.
#pragma once

#include <cstdint>

#include "engine/base/math.h"

namespace tarvo::engine {

// Channels are not held to 0 to 1: arithmetic may leave that range, and only ChannelToByte clamps.
// The operators treat alpha like the other channels, so White() + White() has an alpha of 2.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    constexpr Color operator+(Color c) const { return {r + c.r, g + c.g, b + c.b, a + c.a}; }
    constexpr Color operator-(Color c) const { return {r - c.r, g - c.g, b - c.b, a - c.a}; }
    constexpr Color operator*(Color c) const { return {r * c.r, g * c.g, b * c.b, a * c.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    bool operator==(const Color&) const = default;
};

// Eight bits a channel, as vertices and pixels hold it.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    bool operator==(const Color32&) const = default;
};

inline std::uint8_t ChannelToByte(float channel) {
    // Clamped before the cast, so 1.2 gives 255 instead of wrapping round. It rounds to the
    // nearest step: 0.3 is 76.5 steps or thereabouts, and 0.25 gives 64.
    return static_cast<std::uint8_t>(std::lrint(Clamp01(channel) * 255));
}

inline Color32 ToColor32(Color c) {
    return {ChannelToByte(c.r), ChannelToByte(c.g), ChannelToByte(c.b), ChannelToByte(c.a)};
}

constexpr Color ToColor(Color32 c) {
    // Dividing by 255 makes 255 exactly 1, and ToColor32 gives back the same bytes.
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

}  // namespace tarvo::engine

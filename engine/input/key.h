// The keys that the engine tells apart.
#pragma once

#include <string_view>

#include "engine/reflect/object.h"

namespace tarvo::engine {

// A phone's back button is Escape.
// clang-format off
enum class Key {
    None, Escape, Return, Backspace, Delete, Tab, Space, Left, Right, Up, Down, Home, End,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
};
// clang-format on
void Describe(Enum<Key>& e);

inline constexpr int kKeyCount = static_cast<int>(Key::Z) + 1;

// Key::None for a name that no key has.
Key KeyNamed(std::string_view name);

}  // namespace tarvo::engine

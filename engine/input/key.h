#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Keyboard keys the games read. Values are dense so per-frame key state fits in bit sets.
// clang-format off
enum class Key : uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Enter, Escape, Tab, Backspace,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Up, Down, Left, Right,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

enum class MouseButton : uint8_t { Left, Right, Middle, Count };

inline constexpr std::size_t kMouseButtonCount = static_cast<std::size_t>(MouseButton::Count);

// Names used by input scripts and logs: "A", "7", "Space", "LeftShift", "Up", "F5".
std::string_view key_name(Key key);
// Case-insensitive; digits may also be written "Digit7".
std::optional<Key> parse_key(std::string_view name);

std::string_view button_name(MouseButton button);
// "Left", "Right", "Middle" (case-insensitive) or the indices "0", "1", "2".
std::optional<MouseButton> parse_button(std::string_view name);

}  // namespace engine

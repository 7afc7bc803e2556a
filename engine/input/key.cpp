/*
 * Turns keys and mouse buttons into names and back through two tables indexed by the enum values.
 * Going to a name is a direct lookup, with "?" for a value outside the table; going from a name is
 * a scan that ignores case and gives nothing when no entry matches.
 */
#include "engine/input/key.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

// The order must follow Key exactly: "0" comes after the 26 letters, at index 26, which is Digit0.
// A name out of place would mislabel keys in both directions, and a missing one still compiles.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "A",       "B",        "C",      "D",    "E",         "F",         "G",          "H",        "I",
    "J",       "K",        "L",      "M",    "N",         "O",         "P",          "Q",        "R",
    "S",       "T",        "U",      "V",    "W",         "X",         "Y",          "Z",        "0",
    "1",       "2",        "3",      "4",    "5",         "6",         "7",          "8",        "9",
    "Space",   "Enter",    "Escape", "Tab",  "Backspace", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl",
    "LeftAlt", "RightAlt", "Up",     "Down", "Left",      "Right",     "F1",         "F2",       "F3",
    "F4",      "F5",       "F6",     "F7",   "F8",        "F9",        "F10",        "F11",      "F12",
};

// Kept apart from the key names because "Left" and "Right" are arrow keys there.
constexpr std::array<std::string_view, kMouseButtonCount> kButtonNames = {"Left", "Right", "Middle"};

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: tolower is undefined for negative values, which a plain char can hold.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string_view key_name(Key key) {
    const auto i = static_cast<std::size_t>(key);
    // Count itself is outside the table and gives "?".
    return i < kKeyCount ? kKeyNames[i] : std::string_view{"?"};
}

std::optional<Key> parse_key(std::string_view name) {
    // "Digit7" loses its first five letters and is then looked up as "7", the form the table
    // holds.
    if (name.size() == 6 && same_ignoring_case(name.substr(0, 5), "digit")) name.remove_prefix(5);
    for (std::size_t i = 0; i < kKeyCount; ++i)
        if (same_ignoring_case(name, kKeyNames[i])) return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view button_name(MouseButton button) {
    const auto i = static_cast<std::size_t>(button);
    return i < kMouseButtonCount ? kButtonNames[i] : std::string_view{"?"};
}

std::optional<MouseButton> parse_button(std::string_view name) {
    for (std::size_t i = 0; i < kMouseButtonCount; ++i) {
        if (same_ignoring_case(name, kButtonNames[i])) return static_cast<MouseButton>(i);
        // The digit is the enum value, so "1" is Right. The size test comes first so that an empty
        // name is never indexed.
        if (name.size() == 1 && name[0] == static_cast<char>('0' + i)) return static_cast<MouseButton>(i);
    }
    return std::nullopt;
}

}  // namespace engine

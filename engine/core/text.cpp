/*
 * Formats numbers and vectors as text, reads integers back out of text and does small string
 * edits. The functions share no state and return new values. Input that holds no usable number
 * gives nullopt instead of an exception.
 */
#include "engine/core/text.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>

namespace engine::text {

// Shortest text that reads back to the same float: 0.1f gives 0.1, where widening to double first
// would give 0.10000000149011612.
std::string float_text(float value) { return fmt::format("{}", value); }
std::string float_text(double value) { return fmt::format("{}", value); }

std::string fixed(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    return fmt::format("{:.{}f}", value, decimals);
}

std::string zero_pad(int64_t value, int width) {
    // The minus sign counts toward the width, so -5 at width 3 becomes -05.
    if (value < 0) return fmt::format("-{:0{}}", -value, width > 1 ? width - 1 : 1);
    return fmt::format("{:0{}}", value, width < 1 ? 1 : width);
}

std::string vec_text(const Vec2& v) { return fmt::format("({:.2f}, {:.2f})", v.x, v.y); }
std::string vec_text(const Vec3& v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

std::optional<std::string> first_digit_run(std::string_view text) {
    // "Level 012b7" gives "012": leading zeros stay, and later runs are ignored.
    std::size_t i = 0;
    while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == text.size()) return std::nullopt;
    std::size_t j = i;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    return std::string(text.substr(i, j - i));
}

template <class Int>
static std::optional<Int> parse_integer(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    std::size_t end = text.size();
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    text = text.substr(start, end - start);
    // from_chars accepts a leading minus but not a plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    Int value{};
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow sets ec, while trailing characters as in "12a" leave ptr short of the end; both are
    // refused.
    if (ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int32_t> parse_int32(std::string_view text) { return parse_integer<int32_t>(text); }
std::optional<int64_t> parse_int64(std::string_view text) { return parse_integer<int64_t>(text); }

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    // An empty pattern matches at every position, so the loop would never end.
    if (from.empty()) return text;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Skips the inserted text, so replacing "a" with "aa" in "aba" gives "aabaa" and stops.
        pos += to.size();
    }
    return text;
}

std::string title_case(std::string_view text) {
    std::string out(text);
    bool word_start = true;
    for (char& c : out) {
        // The cctype calls are undefined for negative char values, hence the cast.
        const auto uc = static_cast<unsigned char>(c);
        if (std::isspace(uc)) {
            word_start = true;
        } else if (word_start) {
            c = static_cast<char>(std::toupper(uc));
            // Any non-space character starts the word, digits included: "2ND pLACE" becomes "2nd
            // Place".
            word_start = false;
        } else {
            c = static_cast<char>(std::tolower(uc));
        }
    }
    return out;
}

}  // namespace engine::text

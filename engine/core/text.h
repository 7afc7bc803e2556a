#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/maths.h"

namespace engine::text {

// Shortest text that reads back as the same float ("87.5", "100", "-0.5").
std::string float_text(float value);
std::string float_text(double value);
// Fixed decimals ("{:.1f}"), rounding the exact binary value half to even.
std::string fixed(double value, int decimals);
// Zero-padded integer ("05" for width 2); negative numbers keep their sign in front.
std::string zero_pad(int64_t value, int width);
// "(1.00, 2.00)" and "(1.00, 2.00, 3.00)" forms for logs.
std::string vec_text(const Vec2& v);
std::string vec_text(const Vec3& v);

// The first run of decimal digits in text, if any.
std::optional<std::string> first_digit_run(std::string_view text);
// Whole-number parse of an optionally signed decimal; nothing on junk or int32 overflow.
std::optional<int32_t> parse_int32(std::string_view text);
std::optional<int64_t> parse_int64(std::string_view text);
std::string replace_all(std::string text, std::string_view from, std::string_view to);
// Upper-cases the first letter of each blank-separated word and lower-cases the rest (ASCII).
std::string title_case(std::string_view text);

}  // namespace engine::text

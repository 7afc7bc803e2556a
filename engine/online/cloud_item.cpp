/*
 * Reads a stored JSON value as one exact type and sends every mismatch to a throwing helper that
 * reports the key, the JSON type and the dumped value.
 */
#include "engine/online/cloud_item.h"

#include <fmt/format.h>

#include <limits>

#include "engine/online/online_error.h"

namespace engine {

namespace {

[[noreturn]] void type_mismatch(const std::string& key, const nlohmann::json& value,
                                std::string_view wanted) {
    throw OnlineFailure(OnlineError::generic(
        fmt::format("Cloud item '{}' holds {} ({}), not {}", key, value.type_name(), value.dump(), wanted)));
}

}  // namespace

std::string CloudItem::as_string() const {
    if (!value_.is_string()) type_mismatch(key_, value_, "a string");
    return value_.get<std::string>();
}

std::int32_t CloudItem::as_int32() const {
    // The unsigned test has to come first because is_number_integer() is true for unsigned values
    // too: read as int64, 2^64 - 1 would become -1 and pass the range check.
    if (value_.is_number_unsigned()) {
        const auto v = value_.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return static_cast<std::int32_t>(v);
    } else if (value_.is_number_integer()) {
        const auto v = value_.get<std::int64_t>();
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(v);
    }
    // Reached by non-numbers, by floats such as 3.0 and by integers out of range, such as
    // 2147483648.
    type_mismatch(key_, value_, "an int32");
}

}  // namespace engine

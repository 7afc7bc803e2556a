/*
 * Turns single record fields into JSON and back, one overload per C++ field type, for the encode
 * and decode templates. A reader that returns false leaves its output as it was.
 */
#include "engine/store/record.h"

#include <cmath>
#include <limits>

namespace engine::record_codec {

using Json = nlohmann::ordered_json;

Json to_json(std::int32_t value) { return value; }
Json to_json(std::int64_t value) { return value; }
Json to_json(bool value) { return value; }
// Widening to double is exact, so the cast back in from_json restores the same float.
Json to_json(float value) { return static_cast<double>(value); }
Json to_json(const std::string& value) { return value; }

bool from_json(const Json& json, std::int64_t& out) {
    if (json.is_number_unsigned()) {
        const auto v = json.get<std::uint64_t>();
        // Values of 2^63 and above have no int64 form and would turn negative in the cast.
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(v);
        return true;
    }
    if (!json.is_number_integer()) return false;
    out = json.get<std::int64_t>();
    return true;
}

bool from_json(const Json& json, std::int32_t& out) {
    // Reading 64 bits first lets 2147483648 be refused by the range check instead of wrapping.
    std::int64_t wide = 0;
    if (!from_json(json, wide)) return false;
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    out = static_cast<std::int32_t>(wide);
    return true;
}

bool from_json(const Json& json, bool& out) {
    if (!json.is_boolean()) return false;
    out = json.get<bool>();
    return true;
}

bool from_json(const Json& json, float& out) {
    // JSON has no NaN or infinity; the writer turns them into null.
    if (json.is_null()) {
        out = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    // Whole numbers pass too, so 1 loads as 1.0f.
    if (!json.is_number()) return false;
    out = static_cast<float>(json.get<double>());
    return true;
}

bool from_json(const Json& json, std::string& out) {
    if (!json.is_string()) return false;
    out = json.get<std::string>();
    return true;
}

}  // namespace engine::record_codec

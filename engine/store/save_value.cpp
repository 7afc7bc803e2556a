/*
 * Translates between C++ values and the cells the database stores: integers, reals, text or null.
 * Scalars map straight to a cell, while lists and maps become JSON text through encode_json and
 * come back through decode_json. Decoding returns false when the cell or the JSON has the wrong
 * kind or a number is out of range, so the caller can use its default. The tag table gives each
 * stored type the name that is written beside its value.
 */
#include "engine/store/save_value.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

// These texts are written to the database and compared on each read, so changing one makes rows
// saved under the old text unreadable.
constexpr std::array<std::pair<SaveType, std::string_view>, 11> kTags{{
    {SaveType::Int32, "int32"},
    {SaveType::Int64, "int64"},
    {SaveType::Bool, "bool"},
    {SaveType::Float, "float"},
    {SaveType::Text, "text"},
    {SaveType::TextList, "text_list"},
    {SaveType::BoolList, "bool_list"},
    {SaveType::TextIntMap, "text_int32_map"},
    {SaveType::TextBoolMap, "text_bool_map"},
    {SaveType::IntBoolMap, "int32_bool_map"},
    {SaveType::Records, "records"},
}};

}  // namespace

std::string_view to_string(SaveType type) {
    for (const auto& [t, tag] : kTags) {
        if (t == type) return tag;
    }
    return "unknown";
}

// The reverse of to_string; the match is exact, and "unknown" or any other unlisted text gives
// nullopt.
std::optional<SaveType> save_type_from_tag(std::string_view tag) {
    for (const auto& [t, name] : kTags) {
        if (name == tag) return t;
    }
    return std::nullopt;
}

namespace save_value {

using Json = nlohmann::ordered_json;

namespace {

std::optional<std::int32_t> json_int32(const Json& j) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        // Compared as unsigned, before any cast, so that a huge value cannot wrap into the int32
        // range.
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(v);
    }
    return std::nullopt;
}

// `each` checks one item and adds it to `out` itself. On failure `out` may be partly filled, so
// callers must discard it, as SaveStore::load does with its local value.
template <typename Container, typename Each>
bool decode_array(const Cell& cell, Container& out, Each&& each) {
    const auto json = decode_json(cell);
    if (!json || !json->is_array()) return false;
    out.clear();
    for (const Json& item : *json) {
        if (!each(item)) return false;
    }
    return true;
}

// `read_value` returns an optional, and one bad value fails the whole map. As with decode_array,
// `out` may then be partly filled.
template <typename Map, typename ReadValue>
bool decode_text_keyed(const Cell& cell, Map& out, ReadValue&& read_value) {
    const auto json = decode_json(cell);
    if (!json || !json->is_object()) return false;
    out.clear();
    for (const auto& [key, value] : json->items()) {
        const auto v = read_value(value);
        if (!v) return false;
        out.insert_or_assign(key, *v);
    }
    return true;
}

std::optional<bool> json_bool(const Json& j) {
    // Inside JSON only true and false count; 0 and 1 are accepted only for a single bool stored as
    // an integer cell.
    if (!j.is_boolean()) return std::nullopt;
    return j.get<bool>();
}

}  // namespace

Cell encode(std::int32_t value) { return std::int64_t{value}; }
Cell encode(std::int64_t value) { return value; }
Cell encode(bool value) { return std::int64_t{value ? 1 : 0}; }
Cell encode(float value) {
    // NaN is stored as null and decoded back from it. Infinity needs no such step, as a real cell
    // can hold it.
    if (std::isnan(value)) return std::monostate{};
    return static_cast<double>(value);
}
Cell encode(const std::string& value) { return value; }

Cell encode_json(const Json& value) {
    // Text that is not valid UTF-8 is written with replacement characters rather than failing
    // the whole save.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Cell encode(const TextList& value) { return encode_json(Json(value)); }

Cell encode(const BoolList& value) {
    Json array = Json::array();
    // Copying into a plain bool gives JSON a real boolean even where the container yields a proxy,
    // as std::vector<bool> does.
    for (bool b : value) array.push_back(b);
    return encode_json(array);
}

Cell encode(const TextIntMap& value) {
    Json object = Json::object();
    for (const auto& [k, v] : value) object[k] = v;
    return encode_json(object);
}

Cell encode(const TextBoolMap& value) {
    Json object = Json::object();
    for (const auto& [k, v] : value) object[k] = v;
    return encode_json(object);
}

// JSON object keys are text, so integer keys go as [key, value] pairs, in order.
Cell encode(const IntBoolMap& value) {
    // A map of 3 to true and 7 to false becomes [[3,true],[7,false]].
    Json array = Json::array();
    for (const auto& [k, v] : value) array.push_back(Json::array({k, v}));
    return encode_json(array);
}

std::optional<Json> decode_json(const Cell& cell) {
    const auto* text = std::get_if<std::string>(&cell);
    if (!text) return std::nullopt;
    // With exceptions off, malformed text gives a discarded value, which is turned into nullopt
    // below.
    Json json = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

bool decode(const Cell& cell, std::int32_t& out) {
    const auto* v = std::get_if<std::int64_t>(&cell);
    // The cell holds 64 bits, so 2147483648 is refused here rather than cut down to a negative
    // number.
    if (!v || *v < std::numeric_limits<std::int32_t>::min() ||
        *v > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    out = static_cast<std::int32_t>(*v);
    return true;
}

bool decode(const Cell& cell, std::int64_t& out) {
    const auto* v = std::get_if<std::int64_t>(&cell);
    if (!v) return false;
    out = *v;
    return true;
}

bool decode(const Cell& cell, bool& out) {
    const auto* v = std::get_if<std::int64_t>(&cell);
    // Any integer other than 0 or 1 is refused, not taken as true.
    if (!v || (*v != 0 && *v != 1)) return false;
    out = *v == 1;
    return true;
}

bool decode(const Cell& cell, float& out) {
    if (std::holds_alternative<std::monostate>(cell)) {
        out = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    // SQLite may hand back an integral real as an integer.
    if (const auto* i = std::get_if<std::int64_t>(&cell)) {
        out = static_cast<float>(*i);
        return true;
    }
    const auto* d = std::get_if<double>(&cell);
    if (!d) return false;
    out = static_cast<float>(*d);
    return true;
}

bool decode(const Cell& cell, std::string& out) {
    const auto* v = std::get_if<std::string>(&cell);
    if (!v) return false;
    out = *v;
    return true;
}

bool decode(const Cell& cell, TextList& out) {
    return decode_array(cell, out, [&](const Json& item) {
        if (!item.is_string()) return false;
        out.push_back(item.get<std::string>());
        return true;
    });
}

bool decode(const Cell& cell, BoolList& out) {
    return decode_array(cell, out, [&](const Json& item) {
        const auto b = json_bool(item);
        if (!b) return false;
        out.push_back(*b);
        return true;
    });
}

bool decode(const Cell& cell, TextIntMap& out) { return decode_text_keyed(cell, out, json_int32); }

bool decode(const Cell& cell, TextBoolMap& out) { return decode_text_keyed(cell, out, json_bool); }

bool decode(const Cell& cell, IntBoolMap& out) {
    return decode_array(cell, out, [&](const Json& pair) {
        // Only two-element arrays pass: [3,true] is stored as key 3, while [3] and ["3",true] fail
        // the whole map.
        if (!pair.is_array() || pair.size() != 2) return false;
        const auto key = json_int32(pair[0]);
        const auto value = json_bool(pair[1]);
        if (!key || !value) return false;
        // If a key appears twice, the later pair wins.
        out.insert_or_assign(*key, *value);
        return true;
    });
}

}  // namespace save_value
}  // namespace engine

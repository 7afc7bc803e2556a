#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/store/ordered_map.h"

namespace engine {

using TextList = std::vector<std::string>;
using BoolList = std::vector<bool>;
using TextIntMap = OrderedMap<std::string, std::int32_t>;
using TextBoolMap = OrderedMap<std::string, bool>;
using IntBoolMap = OrderedMap<std::int32_t, bool>;

// The kind of value a save key holds. It is written beside every value, so a read with another
// type is noticed instead of reinterpreting the bytes.
enum class SaveType {
    Int32,
    Int64,
    Bool,
    Float,
    Text,
    TextList,
    BoolList,
    TextIntMap,
    TextBoolMap,
    IntBoolMap,
    Records,
};

// The tag stored in the file and named in warnings ("int32", "text_list", ...). These strings are
// part of the save format: never rename one.
std::string_view to_string(SaveType type);
std::optional<SaveType> save_type_from_tag(std::string_view tag);

// Maps each C++ type the store accepts to its SaveType. Arrays of records are handled apart.
template <typename T>
struct SaveTraits;
template <>
struct SaveTraits<std::int32_t> {
    static constexpr SaveType type = SaveType::Int32;
};
template <>
struct SaveTraits<std::int64_t> {
    static constexpr SaveType type = SaveType::Int64;
};
template <>
struct SaveTraits<bool> {
    static constexpr SaveType type = SaveType::Bool;
};
template <>
struct SaveTraits<float> {
    static constexpr SaveType type = SaveType::Float;
};
template <>
struct SaveTraits<std::string> {
    static constexpr SaveType type = SaveType::Text;
};
template <>
struct SaveTraits<TextList> {
    static constexpr SaveType type = SaveType::TextList;
};
template <>
struct SaveTraits<BoolList> {
    static constexpr SaveType type = SaveType::BoolList;
};
template <>
struct SaveTraits<TextIntMap> {
    static constexpr SaveType type = SaveType::TextIntMap;
};
template <>
struct SaveTraits<TextBoolMap> {
    static constexpr SaveType type = SaveType::TextBoolMap;
};
template <>
struct SaveTraits<IntBoolMap> {
    static constexpr SaveType type = SaveType::IntBoolMap;
};

// Exact types only: a short, a double or a size_t does not silently become some other save type.
template <typename T>
concept SaveValue = requires {
    SaveTraits<T>::type;
};

namespace save_value {

// What sits in the value column: SQL NULL, an integer, a real or a text. Containers and records are
// JSON text. A NaN float becomes NULL on the way in (SQLite has no NaN) and comes back as NaN.
using Cell = std::variant<std::monostate, std::int64_t, double, std::string>;

Cell encode(std::int32_t value);
Cell encode(std::int64_t value);
Cell encode(bool value);
Cell encode(float value);
Cell encode(const std::string& value);
Cell encode(const TextList& value);
Cell encode(const BoolList& value);
Cell encode(const TextIntMap& value);
Cell encode(const TextBoolMap& value);
Cell encode(const IntBoolMap& value);
Cell encode_json(const nlohmann::ordered_json& value);

// False when the cell does not hold a well-formed value of that type; `out` is then unspecified.
bool decode(const Cell& cell, std::int32_t& out);
bool decode(const Cell& cell, std::int64_t& out);
bool decode(const Cell& cell, bool& out);
bool decode(const Cell& cell, float& out);
bool decode(const Cell& cell, std::string& out);
bool decode(const Cell& cell, TextList& out);
bool decode(const Cell& cell, BoolList& out);
bool decode(const Cell& cell, TextIntMap& out);
bool decode(const Cell& cell, TextBoolMap& out);
bool decode(const Cell& cell, IntBoolMap& out);
std::optional<nlohmann::ordered_json> decode_json(const Cell& cell);

}  // namespace save_value
}  // namespace engine

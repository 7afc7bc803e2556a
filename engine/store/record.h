#pragma once

#include <concepts>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>

namespace engine {

// One named field of a saved record type.
template <typename R, typename M>
struct RecordField {
    std::string_view name;
    M R::*member;
};

template <typename R, typename M>
constexpr RecordField<R, M> record_field(std::string_view name, M R::*member) {
    return {name, member};
}

// A record type declares its fields once, in the order they are written:
//
//   struct StatRow { std::string key; std::int32_t value = 0; };
//   template <> struct engine::RecordLayout<StatRow> {
//       static constexpr auto fields = std::tuple{engine::record_field("key", &StatRow::key),
//                                                 engine::record_field("value", &StatRow::value)};
//   };
//
// Field types: int32, int64, bool, float, text. Renaming a field orphans what was saved under the
// old name, so treat the names as part of the save format.
template <typename R>
struct RecordLayout;

template <typename R>
concept Record = std::default_initializable<R> && std::copy_constructible<R> && requires {
    RecordLayout<R>::fields;
};

namespace record_codec {

nlohmann::ordered_json to_json(std::int32_t value);
nlohmann::ordered_json to_json(std::int64_t value);
nlohmann::ordered_json to_json(bool value);
nlohmann::ordered_json to_json(float value);
nlohmann::ordered_json to_json(const std::string& value);

// Strict: a field of the wrong JSON kind or out of range is refused rather than coerced.
bool from_json(const nlohmann::ordered_json& json, std::int32_t& out);
bool from_json(const nlohmann::ordered_json& json, std::int64_t& out);
bool from_json(const nlohmann::ordered_json& json, bool& out);
bool from_json(const nlohmann::ordered_json& json, float& out);
bool from_json(const nlohmann::ordered_json& json, std::string& out);

// An object with the fields in declared order.
template <Record R>
nlohmann::ordered_json encode(const R& record) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    std::apply([&](const auto&... f) { ((object[std::string(f.name)] = to_json(record.*(f.member))), ...); },
               RecordLayout<R>::fields);
    return object;
}

// Every declared field must be present; fields the layout does not know are ignored.
template <Record R>
bool decode(const nlohmann::ordered_json& json, R& out) {
    if (!json.is_object()) return false;
    return std::apply(
        [&](const auto&... f) {
            return ([&] {
                const auto it = json.find(f.name);
                return it != json.end() && from_json(*it, out.*(f.member));
            }() && ...);
        },
        RecordLayout<R>::fields);
}

}  // namespace record_codec
}  // namespace engine

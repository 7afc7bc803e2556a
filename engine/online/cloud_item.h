#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace engine {

// What a save sends: keys to values, in the order the caller wrote them.
using CloudData = nlohmann::ordered_map<std::string, nlohmann::json>;

// One value loaded from the player's cloud store. The typed reads are strict: a value saved
// as text does not read as a number or the other way round.
class CloudItem {
public:
    CloudItem() = default;
    CloudItem(std::string key, nlohmann::json value) : key_(std::move(key)), value_(std::move(value)) {}

    const std::string& key() const { return key_; }
    const nlohmann::json& json() const { return value_; }

    // Throw OnlineFailure (Generic) when the value has another type, or is a number outside
    // the int32 range.
    std::string as_string() const;
    std::int32_t as_int32() const;

private:
    std::string key_;
    nlohmann::json value_;
};

using CloudItems = std::map<std::string, CloudItem>;

}  // namespace engine

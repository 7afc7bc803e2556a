#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

struct TransparentStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Name to index, looked up by string_view without building a string.
using NameIndex = std::unordered_map<std::string, int, TransparentStringHash, std::equal_to<>>;

}  // namespace engine

#pragma once

#include <cstdint>
#include <string>

// One key of the equipment layer: the sum of the equipped items' bonuses for that stat.
struct Equipment_StatEntry {
    std::string key;
    int32_t value = 0;
};

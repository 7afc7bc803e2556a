#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/script.h"
#include "engine/store/record.h"

// One equipment item of the scene: its slot, its level and the stat bonuses it gives.
class Equipment_Stats : public engine::Script {
public:
    struct StatEntry {
        std::string key;
        int32_t value = 0;
        // Added to the value at every level-up.
        int32_t power_increase_each_level = 0;
    };

    std::string equipmentName;
    std::string slot_key;
    int32_t equipmentLevel = 0;
    std::vector<StatEntry> stats;

    void Load();
    void Save();
    void level_up_equipment();
    // The first row's value for the key; 0 with an error line when no row has it.
    int32_t GetValueByKey(const std::string& key) const;
    std::vector<StatEntry> GetStats() const { return stats; }

    void update() override;
};

template <>
struct engine::RecordLayout<Equipment_Stats::StatEntry> {
    static constexpr auto fields =
        std::tuple{engine::record_field("key", &Equipment_Stats::StatEntry::key),
                   engine::record_field("value", &Equipment_Stats::StatEntry::value),
                   engine::record_field("power_increase_each_level",
                                        &Equipment_Stats::StatEntry::power_increase_each_level)};
};

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/store/ordered_map.h"
#include "game/core/loadout_ports.h"
#include "game/progression/stats/equipment_stat_entry.h"
#include "game/progression/stats/upgrade_stats_manager.h"

namespace engine {
class Text;
}

// One row of the stat table.
struct StatEntry {
    StatEntry() = default;
    StatEntry(std::string key, float value, float powerLevelPerAttribute,
              engine::Ref<engine::Text> amount_text = {});

    std::string key;
    float value = 0.0f;
    float powerLevelPerAttribute = 0.0f;
    engine::Ref<engine::Text> amount_text;
};

// The shooter's player stats: a base from the scene plus an equipment layer and an upgrade
// layer. Replacing one layer first takes away what it added last time, so the other layer is
// left as it was.
class Stats_Manager : public SingletonThrough<Stats_Manager, StatsPort> {
public:
    using StatMap = engine::OrderedMap<std::string, float>;

    int32_t power_level = 0;
    std::vector<StatEntry> statsList{
        {"Health", 0.0f, 0.0f},
        {"AttackPower", 0.0f, 0.0f},
        {"BulletCount_Per_Magazine", 0.0f, 0.0f},
        {"AttackSpeed", 0.0f, 0.0f},
        {"ReloadSpeed", 0.0f, 0.0f},
        {"CriticalRate", 0.0f, 0.0f},
        {"CriticalDamageBonus", 0.0f, 0.0f},
    };
    StatMap stats;
    // Full scale of the equipment window's sliders; the gun's fire rate also reads the speed one.
    float max_damage_amount = 1000.0f;
    float max_attack_speed_amount = 450.0f;
    float max_magazie_amount = 50.0f;
    float max_crticle_damage_bonus_amount = 300.0f;
    float max_reload_speed_amount = 200.0f;
    StatMap previousBonusValues;
    StatMap previousUpgradeBonuses;

    // 0 for a key the table does not hold.
    float getStat(const std::string& key) const override;
    float max_attack_speed() const override { return max_attack_speed_amount; }
    void SetStat(const std::string& key, float value);
    void UpdateEquipStatsBonus(const std::vector<Equipment_StatEntry>& bonuses);
    void UpdateUpgrade_Stats(const std::vector<Upgrade_Stats_Manager::Stat>& upgrades);
    void UpdatePowerLevel();
    void SyncStatsFromList();
    float GetPowerLevelPerAttribute(const std::string& key) const;

private:
    struct Bonus {
        const std::string& key;
        float value;
    };
    void replace_layer(StatMap& previous, const std::vector<Bonus>& bonuses);
};

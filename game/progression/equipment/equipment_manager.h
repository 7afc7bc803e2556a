#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "engine/store/ordered_map.h"
#include "game/core/loadout_ports.h"
#include "game/progression/stats/equipment_stat_entry.h"

class Equipment_Stats;

// What the player wears: at most one item per slot, saved by item name under
// "currentEquipment". The equipped items' bonuses make up the stat table's equipment layer, and
// the equipped weapon decides which ammunition the gun uses.
class Equipment_Manager : public SingletonThrough<Equipment_Manager, EquipmentSlotsPort> {
public:
    engine::OrderedMap<std::string, int32_t> totalStatsBonusDictionary;
    // The keys equipment may raise (scene data); the values are the equipped items' sums.
    std::vector<Equipment_StatEntry> totall_equipment_stats_bonus;
    std::vector<engine::Ref<Equipment_Stats>> currenttEquipment;
    // Every item the game knows.
    std::vector<engine::Ref<Equipment_Stats>> definedEquipment;

    void init();
    // The equipped item's name in that slot, or nothing when the slot is empty.
    std::optional<std::string> getcurrent_EquipmentNameBySlot(const std::string& slot) const override;
    // The first defined item of that name, or nothing (with a warning).
    Equipment_Stats* getEquipmentByName(const std::string& name) const;
    void equipSlot(const std::string& slot, Equipment_Stats* item);
    void equip_equipment(const std::string& name);

    void UpdateTotalEquipmentStatsBonus();
    void SetDisplay();
    void LoadAllcurrentEquipmentData();
    void LoadCurrentEquipment();
    void SaveCurrentEquipment();

    void update() override;

private:
    void on_scene_loaded();
    // Equipping after the slot changed: the ammunition, the stat layer and the displays follow.
    void apply_equipped_weapon();

    // One subscription however often init runs; it goes with the manager.
    engine::Connection scene_loaded_;
};

#include "game/progression/equipment/equipment_stats.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/store/store_service.h"

namespace {
std::string level_key(const std::string& name) { return name + "_level"; }
std::string stats_key(const std::string& name) { return "stats_" + name; }
}  // namespace

void Equipment_Stats::Load() {
    auto& store = engine::save_store();
    if (store.has(level_key(equipmentName))) {
        const int32_t saved = store.load(level_key(equipmentName), equipmentLevel);
        // Levels count up from 0; below it there is no step.
        if (saved < 0)
            engine::log::warning("Saved \"" + level_key(equipmentName) + "\" = " + std::to_string(saved) +
                                 " is no level; 0 is used.");
        equipmentLevel = std::max(saved, int32_t{0});
        engine::log::info("Loaded equipment level for: " + equipmentName);
    }
    if (store.has(stats_key(equipmentName))) {
        stats = store.load(stats_key(equipmentName), stats);
        engine::log::info("Loaded stats for: " + equipmentName);
    }
}

void Equipment_Stats::Save() {
    auto& store = engine::save_store();
    store.save(level_key(equipmentName), equipmentLevel);
    store.save(stats_key(equipmentName), stats);
}

// Each row grows by its own fixed step: a value of 10 with a step of 3 becomes 13, then 16.
// Additions stop at the integer limit instead of wrapping, and the result is saved at once.
void Equipment_Stats::level_up_equipment() {
    equipmentLevel = engine::maths::saturating_add(equipmentLevel, 1);
    for (StatEntry& row : stats)
        row.value = engine::maths::saturating_add(row.value, row.power_increase_each_level);
    Save();
    engine::log::info("Equipment " + equipmentName + " has been leveled up to " +
                      std::to_string(equipmentLevel));
}

int32_t Equipment_Stats::GetValueByKey(const std::string& key) const {
    for (const StatEntry& row : stats)
        if (row.key == key) return row.value;
    engine::log::error("Key not found: " + key);
    return 0;
}

// Each item polls the keys for itself, so one press of U levels up all items whose update is
// running.
void Equipment_Stats::update() {
    auto& input = engine::InputState::of(runtime());
    if (input.pressed(engine::Key::J)) Save();
    if (input.pressed(engine::Key::U)) level_up_equipment();
}

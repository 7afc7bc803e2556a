/*
 * Keeps a lookup map and a list of display rows in step while equipment and upgrades each
 * contribute their own layer of bonuses. Both update calls turn their input into key and amount
 * pairs and pass them to replace_layer with the map that remembers that layer's last contribution.
 * The map is rebuilt from the rows, the old layer is subtracted, the new one added, and the
 * results go back to the rows, their texts and the power level.
 */
#include "game/progression/stats/stats_manager.h"

#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/text.h"
#include "engine/ui/text.h"

StatEntry::StatEntry(std::string key, float value, float powerLevelPerAttribute,
                     engine::Ref<engine::Text> amount_text)
    : key(std::move(key)),
      value(value),
      powerLevelPerAttribute(powerLevelPerAttribute),
      amount_text(std::move(amount_text)) {}

float Stats_Manager::getStat(const std::string& key) const {
    const auto it = stats.find(key);
    return it == stats.end() ? 0.0f : it->second;
}

// An unknown key is ignored, so this cannot create a stat. The row is written along with the map
// because the next layer update rebuilds the map from the rows and would otherwise drop the new
// value.
void Stats_Manager::SetStat(const std::string& key, float value) {
    const auto it = stats.find(key);
    if (it == stats.end()) return;
    it->second = value;
    for (StatEntry& row : statsList) {
        if (row.key == key) {
            row.value = value;
            break;
        }
    }
}

void Stats_Manager::UpdateEquipStatsBonus(const std::vector<Equipment_StatEntry>& bonuses) {
    std::vector<Bonus> layer;
    layer.reserve(bonuses.size());
    // Bonus holds a reference to the key, so the pairs are valid only while the caller's list
    // lives, which covers this call.
    for (const Equipment_StatEntry& b : bonuses) layer.push_back({b.key, static_cast<float>(b.value)});
    replace_layer(previousBonusValues, layer);
}

void Stats_Manager::UpdateUpgrade_Stats(const std::vector<Upgrade_Stats_Manager::Stat>& upgrades) {
    std::vector<Bonus> layer;
    layer.reserve(upgrades.size());
    for (const auto& s : upgrades) layer.push_back({s.statsName, s.current_stast_totall_bonus});
    replace_layer(previousUpgradeBonuses, layer);
}

void Stats_Manager::replace_layer(StatMap& previous, const std::vector<Bonus>& bonuses) {
    // The rows are the truth; a row without a key or a key given twice cannot be rebuilt from,
    // and the whole update is given up rather than half applied.
    StatMap rebuilt;
    for (const StatEntry& row : statsList) {
        if (row.key.empty() || rebuilt.contains(row.key)) {
            engine::log::error("Stats list has an empty or repeated key: \"" + row.key +
                               "\"; the stat bonus update was not applied.");
            return;
        }
        rebuilt.insert_or_assign(row.key, row.value);
    }
    stats = std::move(rebuilt);

    // The rows already contain both layers. A row at 100 that includes 20 from this layer drops to
    // 80 here, and a new bonus of 30 brings it to 110.
    for (const auto& [key, amount] : previous) {
        const auto it = stats.find(key);
        if (it != stats.end()) it->second -= amount;
    }
    previous.clear();

    for (const Bonus& bonus : bonuses) {
        const auto it = stats.find(bonus.key);
        if (it != stats.end())
            it->second += bonus.value;
        else
            stats.insert_or_assign(bonus.key, bonus.value);
        // A key listed twice is recorded as the sum of what it added, so the next update takes
        // all of it away again and the stat does not creep up.
        previous[bonus.key] += bonus.value;
    }

    // A bonus whose key has no row stays in the map alone and disappears at the next rebuild,
    // where the subtraction skips it.
    for (StatEntry& row : statsList) {
        const auto it = stats.find(row.key);
        if (it == stats.end()) continue;
        row.value = it->second;
        if (row.amount_text) row.amount_text->set_text(engine::text::float_text(row.value));
    }
    UpdatePowerLevel();
}

void Stats_Manager::UpdatePowerLevel() {
    int32_t total = 0;
    for (const StatEntry& row : statsList) {
        const float product = row.value * row.powerLevelPerAttribute;
        // Each row is truncated before summing, so two rows worth 1.6 add 2, not 3.
        total = engine::maths::saturating_add(total, engine::maths::saturate_to_int(std::trunc(product)));
    }
    power_level = total;
}

void Stats_Manager::SyncStatsFromList() {
    for (const StatEntry& row : statsList) stats.insert_or_assign(row.key, row.value);
}

float Stats_Manager::GetPowerLevelPerAttribute(const std::string& key) const {
    for (const StatEntry& row : statsList)
        if (row.key == key) return row.powerLevelPerAttribute;
    return 0.0f;
}

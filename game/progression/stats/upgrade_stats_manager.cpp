#include "game/progression/stats/upgrade_stats_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/input/input_state.h"
#include "engine/media/audio_source.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/game_identity.h"
#include "game/progression/stats/stats_manager.h"
#include "game/progression/wallet/coin_manager.h"

namespace {
std::string level_key(const std::string& name) { return name + "_level"; }
std::string price_key(const std::string& name) { return name + "_price"; }
float total_bonus(const Upgrade_Stats_Manager::Stat& s) {
    return s.bonus_per_level * static_cast<float>(s.statsLevel);
}
}  // namespace

// Loading comes before the drawing and the totals because both read the levels it restores.
void Upgrade_Stats_Manager::init() {
    RegisterUpgradeButtons();
    LoadStats();
    UpdateUI();
    CalculateInitia_each_stats_total_upgrade_Bonuses();
    Stats_Manager::Instance().UpdateUpgrade_Stats(statsList);
}

void Upgrade_Stats_Manager::RegisterUpgradeButtons() {
    bound_listeners_.clear();
    for (const Stat& s : statsList) {
        if (!s.upgrade_stats_button) continue;
        const std::string name = s.statsName;
        bound_listeners_.push_back(
            s.upgrade_stats_button->connect(*this, [this, name] { UpgradeStat(name); }));
    }
}

void Upgrade_Stats_Manager::LoadStats() {
    auto& store = engine::save_store();
    for (Stat& s : statsList) {
        // Levels count up from 0 and prices only grow from the configured one: anything below
        // was never saved, and a price below it would make upgrades free or pay for them.
        if (store.has(level_key(s.statsName))) {
            const int32_t saved = store.load(level_key(s.statsName), s.statsLevel);
            if (saved < 0)
                engine::log::warning("Saved \"" + level_key(s.statsName) + "\" = " + std::to_string(saved) +
                                     " is no level; 0 is used.");
            s.statsLevel = std::max(saved, int32_t{0});
        }
        if (store.has(price_key(s.statsName))) {
            const int32_t saved = store.load(price_key(s.statsName), s.statsUpgradePrice);
            if (saved < s.statsUpgradePrice)
                engine::log::warning("Saved \"" + price_key(s.statsName) + "\" = " + std::to_string(saved) +
                                     " is below the first price; " + std::to_string(s.statsUpgradePrice) +
                                     " is used.");
            else
                s.statsUpgradePrice = saved;
        }
    }
    OnStatsUpdated.emit();
}

void Upgrade_Stats_Manager::UpdateUI() {
    for (const Stat& s : statsList) {
        if (s.upgradePriceText)
            s.upgradePriceText->set_text("<sprite=0>" + std::to_string(s.statsUpgradePrice));
        if (s.statsLevelText) s.statsLevelText->set_text("Lv." + std::to_string(s.statsLevel));
        if (s.totalStatsBonus) {
            // Three levels at 0.5 give 1.5, shown as 1.5 in the Float format and as 2 in the
            // Integer one. Only the text is rounded.
            const float bonus = total_bonus(s);
            s.totalStatsBonus->set_text("Bonus: " +
                                        (s.displayFormat == DisplayFormat::Float
                                             ? engine::text::fixed(bonus, 1)
                                             : std::to_string(engine::maths::round_to_int(bonus))));
        }
    }
}

void Upgrade_Stats_Manager::CalculateInitia_each_stats_total_upgrade_Bonuses() {
    for (Stat& s : statsList) {
        s.current_stast_totall_bonus = total_bonus(s);
        engine::log::info("Initialized " + s.statsName +
                          " Total Bonus: " + engine::text::float_text(s.current_stast_totall_bonus));
    }
}

// An unknown name does nothing, and a purchase the wallet cannot cover only plays the failure
// clip.
void Upgrade_Stats_Manager::UpgradeStat(const std::string& statName) {
    Stat* s = find(statName);
    if (!s) return;
    CoinManager& wallet = CoinManager::Instance();
    if (!wallet.hasEnoughCoins(s->statsUpgradePrice)) {
        play(upgrade_failed_clip);
        return;
    }
    // The charge must come before the price is raised, since the entry holds the price of the
    // level being bought now.
    wallet.consumeCoins(s->statsUpgradePrice);
    const int32_t oldPrice = s->statsUpgradePrice;
    s->statsLevel = engine::maths::saturating_add(s->statsLevel, 1);
    s->statsUpgradePrice = CalculateUpgradePrice(oldPrice, s->statsLevel);
    // UpdateUpgrade_Stats reads the stored totals, so without this step the stat table would
    // receive the bonus of the previous level.
    CalculateInitia_each_stats_total_upgrade_Bonuses();
    engine::log::info(s->statsName);
    play(upgrade_success_clip);
    SaveStat(*s);
    UpdateUI();
    OnStatsUpdated.emit();
    Stats_Manager::Instance().UpdateUpgrade_Stats(statsList);
}

// The new price builds on the current one, so increases accumulate. From a price of 10 to level 1
// with a draw of 3, it is 10 + 3 + 1 + 10 = 24. Each addition saturates, so a very high price
// stays at the int32 limit instead of wrapping negative.
int32_t Upgrade_Stats_Manager::CalculateUpgradePrice(int32_t currentPrice, int32_t newLevel) {
    const int32_t draw = runtime().random().range(1, 6);
    // The level term is a single-precision product: at level 15 it is 16.5f, which rounds to 16.
    const int32_t levelTerm = engine::maths::round_to_int(static_cast<float>(newLevel) * 1.1f);
    int32_t price = engine::maths::saturating_add(currentPrice, draw);
    price = engine::maths::saturating_add(price, levelTerm);
    return engine::maths::saturating_add(price, 10);
}

void Upgrade_Stats_Manager::SaveStat(const Stat& stat) {
    if (!GameIdentity::HasReference() || !GameIdentity::Instance().allow_save) return;
    engine::log::info(std::to_string(stat.statsLevel));
    auto& store = engine::save_store();
    store.save(level_key(stat.statsName), stat.statsLevel);
    store.save(price_key(stat.statsName), stat.statsUpgradePrice);
}

int32_t Upgrade_Stats_Manager::GetStatLevel(const std::string& statName) const {
    const Stat* s = find(statName);
    return s ? s->statsLevel : 0;
}

float Upgrade_Stats_Manager::GetStat_Power_level_by_stats_name(const std::string& statName) const {
    const Stat* s = find(statName);
    return s ? total_bonus(*s) : 0.0f;
}

// Uses the value passed in, not the stat's current level: 10 at a bonus of 0.5 and a weight of 2
// contributes 10. An unknown stat gives 0, and so does one without a row in the stat table,
// because its weight is 0.
int32_t Upgrade_Stats_Manager::CalculatePowerLevel(const std::string& statName, float value) const {
    const Stat* s = find(statName);
    if (!s) return 0;
    const float weight = Stats_Manager::Instance().GetPowerLevelPerAttribute(statName);
    const int32_t contribution = engine::maths::round_to_int(s->bonus_per_level * value * weight);
    engine::log::info(statName + ": Base Value: " + engine::text::float_text(value) +
                      ", Bonus Per Level: " + engine::text::float_text(s->bonus_per_level) +
                      ", Power Level Per Attribute: " + engine::text::float_text(weight) +
                      ", Contribution: " + std::to_string(contribution));
    return contribution;
}

void Upgrade_Stats_Manager::update() {
    if (!engine::InputState::of(runtime()).pressed(engine::Key::Q)) return;
    // The test key makes a real purchase, with the same coin check, charge and save as a tap. The
    // bonus is logged even when the purchase is refused.
    UpgradeStat(debugg_stats_name);
    engine::log::info("Stat Bonus for " + debugg_stats_name + ": " +
                      engine::text::float_text(GetStat_Power_level_by_stats_name(debugg_stats_name)));
}

// Returns the first entry with that name, or null. The pointer goes into statsList, so it must not
// be kept across a change to the list's size.
Upgrade_Stats_Manager::Stat* Upgrade_Stats_Manager::find(const std::string& statName) {
    for (Stat& s : statsList)
        if (s.statsName == statName) return &s;
    return nullptr;
}

const Upgrade_Stats_Manager::Stat* Upgrade_Stats_Manager::find(const std::string& statName) const {
    for (const Stat& s : statsList)
        if (s.statsName == statName) return &s;
    return nullptr;
}

void Upgrade_Stats_Manager::play(const engine::AudioClipHandle& clip) {
    if (audioSource) audioSource->play_one_shot(clip);
}

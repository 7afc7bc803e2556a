#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "engine/media/audio_clip.h"
#include "game/core/singleton.h"

namespace engine {
class AudioSource;
class Button;
class Text;
}  // namespace engine

// Coin-bought levels of single stats. Each level adds a fixed bonus; the totals are the stat
// table's upgrade layer. Levels and prices are saved while saving is allowed.
class Upgrade_Stats_Manager : public Singleton<Upgrade_Stats_Manager> {
public:
    enum class DisplayFormat : int32_t { Integer = 0, Float = 1 };

    struct Stat {
        std::string statsName;
        int32_t statsLevel = 0;
        // The price of the next level.
        int32_t statsUpgradePrice = 10;
        engine::Ref<engine::Text> upgradePriceText;
        engine::Ref<engine::Text> statsLevelText;
        engine::Ref<engine::Text> totalStatsBonus;
        float bonus_per_level = 0.5f;
        engine::Ref<engine::Button> upgrade_stats_button;
        float current_stast_totall_bonus = 0.0f;
        DisplayFormat displayFormat = DisplayFormat::Integer;
    };

    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClipHandle upgrade_success_clip;
    engine::AudioClipHandle upgrade_failed_clip;
    engine::Signal<> OnStatsUpdated;
    std::vector<Stat> statsList;
    // The stat that the test key upgrades.
    std::string debugg_stats_name;

    void init();
    void UpgradeStat(const std::string& statName);
    int32_t CalculateUpgradePrice(int32_t currentPrice, int32_t newLevel);
    void SaveStat(const Stat& stat);
    void LoadStats();
    void UpdateUI();
    void RegisterUpgradeButtons();
    void CalculateInitia_each_stats_total_upgrade_Bonuses();

    int32_t GetStatLevel(const std::string& statName) const;
    float GetStat_Power_level_by_stats_name(const std::string& statName) const;
    int32_t CalculatePowerLevel(const std::string& statName, float value) const;
    void UpdatePowerLevelUI() {}

    void update() override;

private:
    Stat* find(const std::string& statName);
    const Stat* find(const std::string& statName) const;
    void play(const engine::AudioClipHandle& clip);

    // The listener each button was given, so a second init replaces it instead of adding one
    // more: otherwise one tap would buy once per init.
    std::vector<engine::Connection> bound_listeners_;
};

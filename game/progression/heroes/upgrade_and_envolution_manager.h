#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "engine/media/audio_clip.h"
#include "game/core/sibling_ports.h"

namespace engine {
class AudioSource;
class Button;
class Text;
}  // namespace engine

// The farm: coins buy one more monster of the current kind, and once the kind has reached its
// evolution count, an evolution to the next kind whose count starts again from one. The levels
// are saved whenever they change; the prices are derived again from them at each start.
class Upgrade_And_Envolution_Manager
    : public SingletonThrough<Upgrade_And_Envolution_Manager, FarmLevelsPort> {
public:
    // One farm monster kind and its panel entries.
    struct UpgradeItem {
        bool isReadyForEvolution = false;
        // Belongs to the current evolution level and is shown.
        bool isAvailable = false;
        // The price of the next upgrade; the configured value is the base price.
        int32_t upgradePrice = 50;
        std::string upgradeItemID;
        std::string object_pooler_tag;
        engine::Ref<engine::Object> uiRepresentation;
        engine::Ref<engine::Text> priceText;
        engine::Ref<engine::Text> total_monster_text;
        engine::Ref<engine::Button> upgradeButton;
        // Monsters of this kind on the farm.
        int32_t upgrade_level = 0;
        engine::Ref<engine::Object> redDot;
        int32_t evolutionindex = 0;
        // The tag spawned while this item is the next evolution.
        std::string object_pooler_tag_when_envolution;
        engine::Ref<engine::Object> evolutionUiRepresentation;
        engine::Ref<engine::Button> evolutionButton;
        engine::Ref<engine::Text> evolution_priceText;
        int32_t evolution_price = 500;
        engine::Ref<engine::Object> evolutionRedDot;
        // The upgrade count at which the item can evolve.
        int32_t evolutionLevel = 0;
    };

    std::string Status;
    int32_t evolution_stats_Level = 0;
    int32_t upgrade_stats_level = 0;
    // Raised with the new evolution level, and with the new upgrade count.
    engine::Signal<int32_t> EvolutionStatsLevelChanged;
    engine::Signal<int32_t> UpgradeStatsLevelChanged;
    // Shown while any red dot is.
    engine::Ref<engine::Object> upgrade_notification;
    int32_t monsterCount = 0;
    float priceFactor = 1.2f;
    engine::Ref<engine::AudioSource> audio;
    engine::AudioClipHandle insufficient_clip;
    engine::AudioClipHandle purchase_clip;
    bool anyItemUpgradable = false;
    std::vector<UpgradeItem> upgradeItems;

    void init();
    void OnUpgradeButtonClick(UpgradeItem& item);
    void OnEvolutionButtonClick(const std::string& itemID);
    // The tag the monster spawner takes its monsters with; empty when no item fits the level.
    std::string GetCurrentPoolerTag() const override;
    int32_t GetEvolutionStatsLevel() const { return evolution_stats_Level; }
    int32_t GetUpgradeStatsLevel() const override { return upgrade_stats_level; }
    engine::Signal<int32_t>& evolution_level_changed() override { return EvolutionStatsLevelChanged; }
    engine::Signal<int32_t>& upgrade_level_changed() override { return UpgradeStatsLevelChanged; }
    const std::string& GetStatus() const { return Status; }
    void HandleCoinChanged(int32_t newBalance);

    void update() override;

private:
    void Handle_On_Ready_Envolution(UpgradeItem& item);
    void UpdatePriceText(const UpgradeItem& item) const;
    void UpdateMonsterCountText(const UpgradeItem& item) const;
    void UpdateVisibility(const UpgradeItem& item) const;
    void UpdateRedDots();
    void UpdateButtons();
    void CheckAnyItemUpgradable();
    void SetStatus();
    void play(const engine::AudioClipHandle& clip);

    // The wallet subscription, so a second init replaces it instead of adding one more.
    uint64_t coin_listener_ = 0;
};

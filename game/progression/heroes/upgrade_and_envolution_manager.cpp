#include "game/progression/heroes/upgrade_and_envolution_manager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/media/audio_source.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/progression/wallet/coin_manager.h"

namespace {

// One evolution level and one upgrade level are stored for the whole chain, not per item; init
// gives the upgrade level to the item whose index matches the evolution level.
constexpr const char* kEvolutionKey = "_evolution_level";
constexpr const char* kUpgradeKey = "_upgrade_level";

// Prices compound in single precision and round up each time.
int32_t price_after(float factor, int32_t price) {
    // With a factor of 1.5 a price of 10 becomes 15, then 22.5 rounded to 23.
    return engine::maths::ceil_to_int(factor * static_cast<float>(price));
}

// For places where the button is required: a missing one raises an error naming the item and
// field. The wiring in init instead skips missing buttons.
engine::Button& button(const engine::Ref<engine::Button>& b,
                       const Upgrade_And_Envolution_Manager::UpgradeItem& item, const char* field) {
    if (!b)
        throw engine::NullReferenceError("The farm item " + item.upgradeItemID + " has no " + field + ".");
    return *b;
}

void show(const engine::Ref<engine::Object>& o, bool on) {
    if (o) o->set_active(on);
}

const Upgrade_And_Envolution_Manager::UpgradeItem* farm_kind(
    const std::vector<Upgrade_And_Envolution_Manager::UpgradeItem>& items, int32_t index) {
    for (const auto& item : items)
        if (item.evolutionindex == index) return &item;
    return nullptr;
}

}  // namespace

void Upgrade_And_Envolution_Manager::init() {
    CoinManager& wallet = CoinManager::Instance();
    wallet.OnCoinChanged.remove(coin_listener_);
    coin_listener_ = wallet.OnCoinChanged.add(*this, [this](int32_t balance) { HandleCoinChanged(balance); });

    engine::SaveStore& store = engine::save_store();
    evolution_stats_Level = store.load(kEvolutionKey, int32_t{1});
    upgrade_stats_level = store.load(kUpgradeKey, int32_t{1});
    // The two levels pick the kind the farm shows and spawns, and how many: a kind the farm does
    // not have would leave it empty for good, and a count outside the kind's steps has no panel
    // entry. The nearest kind and step stand in; the store keeps its values until the next buy.
    if (const UpgradeItem* kind = farm_kind(upgradeItems, evolution_stats_Level);
        !kind && !upgradeItems.empty()) {
        int32_t first = upgradeItems.front().evolutionindex;
        int32_t last = first;
        for (const UpgradeItem& item : upgradeItems) {
            first = std::min(first, item.evolutionindex);
            last = std::max(last, item.evolutionindex);
        }
        const int32_t settled = evolution_stats_Level > last ? last : first;
        engine::log::warning("Saved \"" + std::string(kEvolutionKey) +
                             "\" = " + std::to_string(evolution_stats_Level) + " names no farm kind; kind " +
                             std::to_string(settled) + " is farmed.");
        evolution_stats_Level = settled;
    }
    if (const UpgradeItem* kind = farm_kind(upgradeItems, evolution_stats_Level)) {
        const int32_t top = std::max(kind->evolutionLevel, int32_t{1});
        if (upgrade_stats_level < 1 || upgrade_stats_level > top) {
            const int32_t settled = std::clamp(upgrade_stats_level, int32_t{1}, top);
            engine::log::warning("Saved \"" + std::string(kUpgradeKey) +
                                 "\" = " + std::to_string(upgrade_stats_level) +
                                 " is no step of the farm kind " + kind->upgradeItemID + " (1 to " +
                                 std::to_string(top) + "); " + std::to_string(settled) + " is used.");
            upgrade_stats_level = settled;
        }
    }

    for (std::size_t i = 0; i < upgradeItems.size(); ++i) {
        UpgradeItem& item = upgradeItems[i];
        const int32_t level = item.evolutionindex == evolution_stats_Level ? upgrade_stats_level : 1;
        item.upgrade_level = level;
        item.isReadyForEvolution = level >= item.evolutionLevel;
        if (!item.isReadyForEvolution) {
            const float grown =
                std::pow(priceFactor, static_cast<float>(engine::maths::saturating_sub(level, 1))) *
                static_cast<float>(item.upgradePrice);
            item.upgradePrice = engine::maths::ceil_to_int(grown);
        }
        UpdatePriceText(item);
        // By index: the listener must outlive any growth of the item table.
        if (item.upgradeButton) {
            item.upgradeButton->remove_all_listeners();
            item.upgradeButton->add_listener(*this, [this, i] {
                if (i < upgradeItems.size()) OnUpgradeButtonClick(upgradeItems[i]);
            });
        }
        UpdateMonsterCountText(item);
        if (item.evolutionButton) {
            item.evolutionButton->remove_all_listeners();
            item.evolutionButton->add_listener(
                *this, [this, id = item.upgradeItemID] { OnEvolutionButtonClick(id); });
        }
        Handle_On_Ready_Envolution(item);
    }
    for (UpgradeItem& item : upgradeItems)
        if (item.evolutionindex == evolution_stats_Level) item.isAvailable = true;

    CheckAnyItemUpgradable();
    for (const UpgradeItem& item : upgradeItems) {
        show(item.redDot, false);
        show(item.evolutionRedDot, false);
    }
    show(upgrade_notification, false);
    UpdateRedDots();
    UpdateButtons();
    SetStatus();
    // The kind that just became available was hidden by its readiness step above; without this
    // the panel would stay empty until the balance first changes.
    for (const UpgradeItem& item : upgradeItems) UpdateVisibility(item);
}

void Upgrade_And_Envolution_Manager::OnUpgradeButtonClick(UpgradeItem& item) {
    CoinManager& wallet = CoinManager::Instance();
    // The outcome only picks the clip; it is played once at the end, whether or not the purchase
    // went through.
    const engine::AudioClipHandle* clip = &purchase_clip;
    if (!wallet.hasEnoughCoins(item.upgradePrice)) {
        engine::log::info("Not enough coins to upgrade item: " + item.upgradeItemID);
        clip = &insufficient_clip;
    } else {
        // Pays the current price before the next line but one raises it; swapping them would
        // charge for the following level.
        wallet.consumeCoins(item.upgradePrice);
        item.upgrade_level = engine::maths::saturating_add(item.upgrade_level, 1);
        item.upgradePrice = price_after(priceFactor, item.upgradePrice);
        upgrade_stats_level = engine::maths::saturating_add(upgrade_stats_level, 1);
        UpgradeStatsLevelChanged.emit(upgrade_stats_level);
        // Stores the level that init hands back to the current kind. It matches
        // upgrade_stats_level as long as the item bought is the current one, since both rise by
        // one per purchase.
        engine::save_store().save(kUpgradeKey, item.upgrade_level);
        UpdateMonsterCountText(item);
        SetStatus();
        engine::log::info("Upgraded item: " + item.upgradeItemID +
                          " to level: " + std::to_string(item.upgrade_level));
        // The purchase may have been the last one: with evolutionLevel 10, going from 9 to 10
        // marks the item ready and turns its price into "MAX".
        Handle_On_Ready_Envolution(item);
        UpdateRedDots();
        // The wallet's event refreshed the buttons before the count rose; without a second pass
        // the evolution just earned stays locked until the balance changes again.
        UpdateButtons();
    }
    play(*clip);
    UpdatePriceText(item);
    UpdateVisibility(item);
}

void Upgrade_And_Envolution_Manager::OnEvolutionButtonClick(const std::string& itemID) {
    UpgradeItem* item = nullptr;
    for (UpgradeItem& candidate : upgradeItems)
        if (candidate.upgradeItemID == itemID) {
            item = &candidate;
            break;
        }
    if (!item) return;

    CoinManager& wallet = CoinManager::Instance();
    const engine::AudioClipHandle* clip = &purchase_clip;
    // Only the coins are tested here; readiness is enforced by UpdateButtons, which keeps the
    // evolution button non-interactable until the item is ready.
    if (!wallet.hasEnoughCoins(item->evolution_price)) {
        engine::log::info("Not enough coins to evolve item: " + itemID);
        clip = &insufficient_clip;
    } else {
        wallet.consumeCoins(item->evolution_price);
        item->isAvailable = false;
        // Evolving index 2 looks for index 3 and takes the first match. If there is none, no
        // further item becomes available.
        const int32_t next_index = engine::maths::saturating_add(item->evolutionindex, 1);
        for (UpgradeItem& next : upgradeItems)
            if (next.evolutionindex == next_index) {
                next.isAvailable = true;
                UpdateVisibility(next);
                break;
            }
        // The next kind starts counting from 1. The reset is saved too, otherwise a reload would
        // give the new kind the retired kind's count.
        upgrade_stats_level = 1;
        engine::save_store().save(kUpgradeKey, int32_t{1});
        evolution_stats_Level = engine::maths::saturating_add(evolution_stats_Level, 1);
        EvolutionStatsLevelChanged.emit(evolution_stats_Level);
        engine::log::info(std::to_string(evolution_stats_Level));
        engine::save_store().save(kEvolutionKey, evolution_stats_Level);
        SetStatus();
        Handle_On_Ready_Envolution(*item);
        UpdateRedDots();
        // Likewise for the kind that has just become available.
        UpdateButtons();
    }
    play(*clip);
    UpdatePriceText(*item);
    UpdateVisibility(*item);
}

// The first item in list order that fits either test wins. At evolution level 2, an item with
// index 2 gives its own tag, but an item with index 3 placed before it would answer first with its
// evolution tag, so the order of the table matters. Without a match the result is empty.
std::string Upgrade_And_Envolution_Manager::GetCurrentPoolerTag() const {
    for (const UpgradeItem& item : upgradeItems) {
        if (item.evolutionindex == evolution_stats_Level) return item.object_pooler_tag;
        if (item.evolutionindex == engine::maths::saturating_add(evolution_stats_Level, 1))
            return item.object_pooler_tag_when_envolution;
    }
    return {};
}

// The balance passed in is ignored because the helpers ask the wallet themselves, so the wallet
// must already hold the new amount when it emits.
void Upgrade_And_Envolution_Manager::HandleCoinChanged(int32_t) {
    CheckAnyItemUpgradable();
    UpdateRedDots();
    UpdateButtons();
    for (const UpgradeItem& item : upgradeItems) UpdateVisibility(item);
}

void Upgrade_And_Envolution_Manager::Handle_On_Ready_Envolution(UpgradeItem& item) {
    if (item.upgrade_level < item.evolutionLevel) {
        item.isReadyForEvolution = false;
    } else {
        // Switched off at once, without waiting for the next UpdateButtons pass; a ready item
        // therefore needs an upgrade button.
        button(item.upgradeButton, item, "upgradeButton").set_interactable(false);
        item.isReadyForEvolution = true;
    }
    show(item.evolutionUiRepresentation, item.isReadyForEvolution);
    UpdatePriceText(item);
    UpdateRedDots();
    // Has the last word over the show call above: an item that is ready but not available ends up
    // hidden.
    UpdateVisibility(item);
}

void Upgrade_And_Envolution_Manager::UpdatePriceText(const UpgradeItem& item) const {
    if (item.priceText)
        item.priceText->set_text(item.isReadyForEvolution ? std::string("MAX")
                                                          : std::to_string(item.upgradePrice) + "<sprite=0>");
    if (item.evolution_priceText) item.evolution_priceText->set_text(std::to_string(item.evolution_price));
}

void Upgrade_And_Envolution_Manager::UpdateMonsterCountText(const UpgradeItem& item) const {
    if (item.total_monster_text)
        item.total_monster_text->set_text("Total Monster: " + std::to_string(item.upgrade_level) + "/" +
                                          std::to_string(item.evolutionLevel));
}

void Upgrade_And_Envolution_Manager::UpdateVisibility(const UpgradeItem& item) const {
    show(item.uiRepresentation, item.isAvailable);
    show(item.evolutionUiRepresentation, item.isAvailable && item.isReadyForEvolution);
}

void Upgrade_And_Envolution_Manager::UpdateRedDots() {
    const CoinManager& wallet = CoinManager::Instance();
    bool any = false;
    for (const UpgradeItem& item : upgradeItems) {
        if (!item.isAvailable) continue;
        // Readiness separates the two cases, so an item shows at most one of its dots, and an
        // affordable evolution counts only once it has been earned.
        const bool upgrade = wallet.hasEnoughCoins(item.upgradePrice) && !item.isReadyForEvolution;
        const bool evolve = wallet.hasEnoughCoins(item.evolution_price) && item.isReadyForEvolution;
        show(item.redDot, upgrade);
        show(item.evolutionRedDot, evolve);
        any = any || upgrade || evolve;
    }
    show(upgrade_notification, any);
    // Replaces the looser answer of CheckAnyItemUpgradable, which ignores readiness. With 50
    // coins, an upgrade price of 80 and an evolution price of 40 on an item that is not ready,
    // that one says true and this one false.
    anyItemUpgradable = any;
}

void Upgrade_And_Envolution_Manager::UpdateButtons() {
    const int32_t coins = CoinManager::Instance().coins;
    for (const UpgradeItem& item : upgradeItems) {
        // Unavailable items keep their last button state and may lack buttons; an available one
        // needs both, or the calls below throw. Coins equal to the price are enough.
        if (!item.isAvailable) continue;
        button(item.upgradeButton, item, "upgradeButton")
            .set_interactable(coins >= item.upgradePrice && !item.isReadyForEvolution);
        button(item.evolutionButton, item, "evolutionButton")
            .set_interactable(coins >= item.evolution_price && item.isReadyForEvolution);
    }
}

void Upgrade_And_Envolution_Manager::CheckAnyItemUpgradable() {
    const int32_t coins = CoinManager::Instance().coins;
    anyItemUpgradable = false;
    for (const UpgradeItem& item : upgradeItems)
        if (item.isAvailable && (item.upgradePrice <= coins || item.evolution_price <= coins)) {
            anyItemUpgradable = true;
            break;
        }
}

// Builds a text such as "_evolution_level2+_upgrade_level5". It is not updated by itself, so it
// has to be called after either level changes.
void Upgrade_And_Envolution_Manager::SetStatus() {
    Status = "_evolution_level" + std::to_string(evolution_stats_Level) + "+_upgrade_level" +
             std::to_string(upgrade_stats_level);
}

void Upgrade_And_Envolution_Manager::play(const engine::AudioClipHandle& clip) {
    if (audio && clip) audio->play_one_shot(clip);
}

void Upgrade_And_Envolution_Manager::update() {
    const engine::InputState& input = engine::InputState::of(runtime());
    // Both keys only write to the log and change no progress.
    if (input.pressed(engine::Key::Space)) engine::log::info(GetCurrentPoolerTag());
    if (input.pressed(engine::Key::K)) engine::log::info(std::to_string(upgrade_stats_level));
}

#include "game/progression/heroes/hero_selection_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/game_identity.h"
#include "game/core/sibling_ports.h"
#include "game/progression/heroes/hero_upgrade_skill_manager.h"
#include "game/progression/wallet/coin_manager.h"
#include "game/services/ads/pellix_unlock_character_reward.h"

namespace {
const char* bool_text(bool value) { return value ? "True" : "False"; }
std::string ad_count_key(const std::string& name) { return name + "_adWatchCount"; }
void show(const engine::Ref<engine::Object>& object, bool on) {
    if (object) object->set_active(on);
}
void show(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->object().set_active(on);
}
void set_text(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) text->set_text(std::move(value));
}
// No hero means the slot is hidden, which is how the ends of the carousel get an empty side.
void show_slot(const engine::Ref<engine::Object>& slot, const HeroSelectionManager::MonsterData* hero) {
    if (!slot) return;
    slot->set_active(hero != nullptr);
    if (!hero) return;
    if (auto* image = slot->get<engine::Image>()) image->set_sprite(hero->image);
}
}  // namespace

// The reward event is connected here and not in init, so running init again adds no second
// subscription.
void HeroSelectionManager::start() {
    rewarded_ = Pellix_Unlock_Character_Reward::OnRewarded().connect(*this, [this] { OnRewarded(); });
}

void HeroSelectionManager::init() {
    auto& store = engine::save_store();
    if (store.has(UnlockedCharactersKey)) {
        unlockedCharacters = store.load(UnlockedCharactersKey, engine::TextBoolMap{});
        // A store that owns none of the scene's heroes would leave none to play: the heroes every
        // player owns from the start are owned again. (A hero the store only leaves out, added
        // after it was written, stays locked.)
        bool any_owned = false;
        for (const MonsterData& hero : monsters) {
            const auto it = unlockedCharacters.find(hero.name);
            any_owned = any_owned || (it != unlockedCharacters.end() && it->second);
        }
        if (!any_owned && !monsters.empty()) {
            engine::log::warning("Saved \"" + std::string(UnlockedCharactersKey) + "\" owns none of the " +
                                 std::to_string(monsters.size()) + " heroes; the starting heroes are owned.");
            for (const MonsterData& hero : monsters)
                if (hero.defaulkt_unlocked) unlockedCharacters.insert_or_assign(hero.name, true);
        }
    } else {
        unlockedCharacters = engine::TextBoolMap{};
        for (const MonsterData& hero : monsters)
            unlockedCharacters.insert_or_assign(hero.name, hero.defaulkt_unlocked);
    }
    int32_t saved = store.load(SelectedCharacterIndexKey, int32_t{0});
    // A saved index the list no longer reaches (a hero taken out of the scene) would point the
    // carousel at nothing, and one of a locked hero would hand that hero out for free; the first
    // hero owned from the start stands in for it.
    if (!in_range(saved) || (store.has(SelectedCharacterIndexKey) && !is_unlocked(saved))) {
        int32_t fallback = 0;
        for (std::size_t i = 0; i < monsters.size(); ++i)
            if (monsters[i].defaulkt_unlocked) {
                fallback = static_cast<int32_t>(i);
                break;
            }
        if (store.has(SelectedCharacterIndexKey))
            engine::log::warning("Saved \"" + std::string(SelectedCharacterIndexKey) +
                                 "\" = " + std::to_string(saved) + " names no hero that is owned; " +
                                 (in_range(fallback) ? monsters[static_cast<std::size_t>(fallback)].name
                                                     : std::string("the first hero")) +
                                 " is chosen.");
        saved = fallback;
    }
    selectedIndex = selectedCharacterIndex = saved;
    updateCharacterDisplay(selectedIndex);

    bound_listeners_.clear();
    bind(previousButton, &HeroSelectionManager::OnPreviousButtonClicked);
    bind(nextButton, &HeroSelectionManager::OnNextButtonClicked);
    bind(selectButton, &HeroSelectionManager::OnSelectButtonClicked);
    bind(coin_purchaseButton, &HeroSelectionManager::OnPurchaseButtonClicked);

    UpdateAdWatchText(selectedIndex);
}

void HeroSelectionManager::bind(const engine::Ref<engine::Button>& button,
                                void (HeroSelectionManager::*action)()) {
    if (!button) return;
    bound_listeners_.push_back(button->connect(*this, [this, action] { (this->*action)(); }));
}

bool HeroSelectionManager::in_range(int32_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < monsters.size();
}

// An index outside the list, a hero without an entry and an entry set to false all count as
// locked.
bool HeroSelectionManager::is_unlocked(int32_t index) const {
    if (!in_range(index)) return false;
    auto it = unlockedCharacters.find(monsters[static_cast<std::size_t>(index)].name);
    return it != unlockedCharacters.end() && it->second;
}

bool HeroSelectionManager::saving_allowed() const { return GameIdentity::Instance().allow_save; }

// With saving off an unlock lives only in memory, and the next init goes back to the stored map or
// the defaults.
void HeroSelectionManager::save_unlocks() {
    if (saving_allowed()) engine::save_store().save(UnlockedCharactersKey, unlockedCharacters);
}

void HeroSelectionManager::set_name_text() {
    if (in_range(selectedIndex))
        set_text(characterNameText, monsters[static_cast<std::size_t>(selectedIndex)].name);
}

// Draws the hero at index with its neighbours and sets the buttons to suit. With three heroes and
// index 0, the left slot and the previous button are hidden, and hero 1 stands on the right. An
// index with no hero stops after the slots and arrows.
void HeroSelectionManager::updateCharacterDisplay(int32_t index) {
    const int32_t count = static_cast<int32_t>(monsters.size());
    auto hero_at = [&](int32_t i) -> const MonsterData* {
        return in_range(i) ? &monsters[static_cast<std::size_t>(i)] : nullptr;
    };
    show_slot(leftSlotObject, index > 0 ? hero_at(index - 1) : nullptr);
    show_slot(middleSlotObject, hero_at(index));
    show_slot(rightSlotObject, index < count - 1 ? hero_at(index + 1) : nullptr);
    show(previousButton, index > 0);
    show(nextButton, index < count - 1);
    const MonsterData* hero = hero_at(index);
    if (!hero) return;

    if (!is_unlocked(index)) {
        show(selectButton, false);
        // Heroes unlocked by ads leave early, because the shared ending below hides the ad button
        // and clears the ad texts.
        if (hero->unlockMethod == UnlockMethod::unlock_with_watch_ad) {
            show(watch_ad_unlock_button, true);
            show(coin_purchaseButton, false);
            UpdateAdWatchText(index);
            UpdateSelectionMark();
            set_text(characterNameText, hero->name);
            return;
        }
        // A price of 0 is still a price and shows the button; a negative one means the hero is not
        // for sale.
        if (hero->unlockMethod == UnlockMethod::unlock_with_coin && hero->coin_price >= 0) {
            show(coin_purchaseButton, true);
            set_text(purchaseCoin_price_Text, std::to_string(hero->coin_price));
        } else {
            show(coin_purchaseButton, false);
        }
    } else {
        // The hero already chosen gets no select button, only the mark.
        show(selectButton, index != selectedCharacterIndex);
        show(coin_purchaseButton, false);
    }
    show(watch_ad_unlock_button, false);
    set_text(watch_ad_des_text, "");
    set_text(watch_ad_button_des_text, "");
    UpdateSelectionMark();
    set_text(characterNameText, hero->name);
}

void HeroSelectionManager::UpdateAdWatchText(int32_t index) {
    if (!in_range(index)) return;
    const MonsterData& hero = monsters[static_cast<std::size_t>(index)];
    // A count below zero was never written; it would ask for billions of ads.
    const int32_t count =
        std::max(engine::save_store().load(ad_count_key(hero.name), int32_t{0}), int32_t{0});
    const std::string needed = std::to_string(hero.watch_ad_unlock_count);
    set_text(watch_ad_des_text, "Watch " + needed + " Ads to unlock this character");
    set_text(watch_ad_button_des_text, "Watch Ad\n(" + std::to_string(count) + "/" + needed + ")");
}

// The lock is tested too, because the chosen index falls back to 0 when nothing is saved, and that
// hero may still be locked.
void HeroSelectionManager::UpdateSelectionMark() {
    const bool mark = selectedIndex == selectedCharacterIndex && is_unlocked(selectedCharacterIndex);
    show(selectionMark, mark);
    engine::log::info("Updating selection mark for selected character index: " +
                      std::to_string(selectedCharacterIndex) + ", should show mark: " + bool_text(mark));
}

// The index moves before anything is redrawn, so the display and the upgrade data are both
// refreshed with the new hero already current.
void HeroSelectionManager::OnPreviousButtonClicked() {
    if (selectedIndex <= 0) return;
    selectedIndex -= 1;
    engine::log::info("Selected Index: " + std::to_string(selectedIndex));
    updateCharacterDisplay(selectedIndex);
    Hero_Upgrade_Skill_Manager::Instance().update_SelectedHeroData();
    set_name_text();
}

void HeroSelectionManager::OnNextButtonClicked() {
    // The size is made signed before 1 is taken off, so an empty list gives -1 and the click is
    // ignored, where unsigned arithmetic would wrap to a huge number.
    if (selectedIndex >= static_cast<int32_t>(monsters.size()) - 1) return;
    selectedIndex += 1;
    engine::log::info("Selected Index: " + std::to_string(selectedIndex));
    updateCharacterDisplay(selectedIndex);
    Hero_Upgrade_Skill_Manager::Instance().update_SelectedHeroData();
    set_name_text();
}

void HeroSelectionManager::OnSelectButtonClicked() {
    if (!in_range(selectedIndex)) return;
    const MonsterData& hero = monsters[static_cast<std::size_t>(selectedIndex)];
    engine::log::info("Character Selected: " + hero.name);
    selectedCharacterIndex = selectedIndex;
    if (saving_allowed()) engine::save_store().save(SelectedCharacterIndexKey, selectedCharacterIndex);
    UpdateSelectionMark();
    if (hero.monsterPrefab) {
        engine::log::info("Selected Monster Prefab: " + hero.monsterPrefab.name);
        PlayerCharacterPort::Instance().InstantiatePlayerCharacter(hero.monsterPrefab);
    }
    show(selectButton, false);
    set_name_text();
}

// All refusals come before the coins are taken, so a failed purchase costs nothing. Once paid,
// OnPurchaseSuccess unlocks the hero that is being browsed.
void HeroSelectionManager::OnPurchaseButtonClicked() {
    if (!in_range(selectedIndex)) return;
    // A hero already owned is never paid for again.
    if (is_unlocked(selectedIndex)) return;
    const MonsterData& hero = monsters[static_cast<std::size_t>(selectedIndex)];
    if (hero.coin_price < 0) {
        engine::log::warning("Cannot purchase character: No price set.");
        return;
    }
    CoinManager& wallet = CoinManager::Instance();
    if (!wallet.hasEnoughCoins(hero.coin_price)) {
        engine::log::warning("Not enough coins to purchase the character.");
        return;
    }
    wallet.consumeCoins(hero.coin_price);
    OnPurchaseSuccess();
    show(selectButton, false);
    Hero_Upgrade_Skill_Manager::Instance().update_SelectedHeroData();
}

void HeroSelectionManager::OnPurchaseSuccess() {
    if (!in_range(selectedIndex)) return;
    const std::string name = monsters[static_cast<std::size_t>(selectedIndex)].name;
    unlockedCharacters.insert_or_assign(name, true);
    save_unlocks();
    engine::log::info("Character Unlocked: " + name);
    // Set before the redraw, so the new hero is drawn as the chosen one, with the mark and without
    // a select button.
    selectedCharacterIndex = selectedIndex;
    updateCharacterDisplay(selectedIndex);
    OnSelectButtonClicked();
    set_name_text();
}

void HeroSelectionManager::OnWatchAdButtonClicked() {
    if (unlock_character_reward)
        unlock_character_reward->ShowRewardedAd();
    else
        engine::log::warning("No character-unlock ad placement is set.");
    engine::log::info("Watch Ad Button Clicked");
}

void HeroSelectionManager::OnRewarded() { start_routine(credit_ad_view()); }

engine::Routine HeroSelectionManager::credit_ad_view() {
    co_await engine::end_of_frame();
    // The hero browsed now, not the one browsed when the ad was asked for.
    const int32_t index = selectedIndex;
    if (!in_range(index)) co_return;
    const MonsterData& hero = monsters[static_cast<std::size_t>(index)];
    const std::string name = hero.name;
    const int32_t needed = hero.watch_ad_unlock_count;
    auto& store = engine::save_store();
    const std::string key = ad_count_key(name);
    int32_t saved = store.load(key, int32_t{0});
    if (saved < 0) {
        engine::log::warning("Saved \"" + key + "\" = " + std::to_string(saved) +
                             " is below zero; 0 is counted.");
        saved = 0;
    }
    const int32_t count = store.has(key) ? engine::maths::saturating_add(saved, 1) : 1;
    if (saving_allowed()) store.save(key, count);
    UpdateAdWatchText(index);
    if (count < needed) {
        engine::log::info("Character " + name + " needs to watch " +
                          std::to_string(engine::maths::saturating_sub(needed, count)) +
                          " more ads to unlock.");
        co_return;
    }
    unlockedCharacters.insert_or_assign(name, true);
    save_unlocks();
    selectedCharacterIndex = index;
    updateCharacterDisplay(index);
    OnSelectButtonClicked();
    engine::log::info("Character " + name + " unlocked after watching " + std::to_string(count) + " ads.");
}

// With no hero at the browsed index the result is -1 with an empty name and locked, so callers
// should check the index first.
HeroSelectionManager::Details HeroSelectionManager::GetSelectedCharacterDetails() const {
    if (!in_range(selectedIndex)) return {-1, std::string(), false};
    return {selectedIndex, monsters[static_cast<std::size_t>(selectedIndex)].name,
            is_unlocked(selectedIndex)};
}

// Gives the first hero of that name or null. The pointer leads into the hero list itself: writes
// through it change the list, and it must not be kept across a change of the list's size.
HeroSelectionManager::MonsterData* HeroSelectionManager::GetMonsterDataByName(const std::string& name) {
    for (MonsterData& hero : monsters)
        if (hero.name == name) return &hero;
    return nullptr;
}

#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"
#include "engine/store/save_value.h"
#include "game/core/singleton.h"

namespace engine {
class Button;
class Object;
class Text;
}  // namespace engine
class Pellix_Unlock_Character_Reward;

// The hero carousel of the fighter games: the browsed hero between its neighbours, arrows to
// browse, and a hero that can be selected, bought with coins or unlocked by rewarded ads.
// Unlocks and the selection are saved while saving is allowed.
class HeroSelectionManager : public Singleton<HeroSelectionManager> {
public:
    enum class UnlockMethod : int32_t {
        unlock_with_coin = 0,
        unlock_with_watch_ad = 1,
        unlock_with_gem = 2,
        unlock_when_archive_certain_level = 3,
    };

    struct MonsterData {
        // What a selection creates; may be empty.
        engine::Prefab monsterPrefab;
        // Shown, and the key of the hero's saved values.
        std::string name;
        bool defaulkt_unlocked = false;
        std::string image;
        // Negative: not for sale.
        int32_t coin_price = -1;
        int32_t gem_price = -1;
        int32_t strength = 0;
        int32_t agility = 0;
        int32_t watch_ad_unlock_count = 3;
        UnlockMethod unlockMethod = UnlockMethod::unlock_with_coin;
    };

    // (index, name, unlocked).
    using Details = std::tuple<int32_t, std::string, bool>;

    static constexpr const char* UnlockedCharactersKey = "UnlockedCharacters";
    static constexpr const char* SelectedCharacterIndexKey = "SelectedCharacterIndex";

    engine::Ref<Pellix_Unlock_Character_Reward> unlock_character_reward;
    engine::Ref<engine::Button> previousButton;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> selectButton;
    engine::Ref<engine::Button> coin_purchaseButton;
    engine::Ref<engine::Button> watch_ad_unlock_button;
    engine::Ref<engine::Text> watch_ad_des_text;
    engine::Ref<engine::Text> watch_ad_button_des_text;
    // Each carries an image.
    engine::Ref<engine::Object> leftSlotObject;
    engine::Ref<engine::Object> middleSlotObject;
    engine::Ref<engine::Object> rightSlotObject;
    engine::Ref<engine::Text> purchaseCoin_price_Text;
    engine::Ref<engine::Object> selectionMark;
    engine::Ref<engine::Text> characterNameText;
    std::vector<MonsterData> monsters;
    engine::TextBoolMap unlockedCharacters;
    // The browsed hero.
    int32_t selectedIndex = 0;
    // The hero chosen to fight.
    int32_t selectedCharacterIndex = 0;

    void init();
    void OnPreviousButtonClicked();
    void OnNextButtonClicked();
    void OnSelectButtonClicked();
    void OnPurchaseButtonClicked();
    void OnWatchAdButtonClicked();
    void OnRewarded();

    // (-1, "", false) when the browsed index lies outside the list.
    Details GetSelectedCharacterDetails() const;
    int32_t select_index() const { return selectedIndex; }
    // The first hero of that name, or null.
    MonsterData* GetMonsterDataByName(const std::string& name);

    void updateCharacterDisplay(int32_t index);
    void UpdateAdWatchText(int32_t index);
    void UpdateSelectionMark();
    void OnPurchaseSuccess();

    void start() override;

private:
    engine::Routine credit_ad_view();
    bool in_range(int32_t index) const;
    bool is_unlocked(int32_t index) const;
    bool saving_allowed() const;
    void save_unlocks();
    void set_name_text();
    void bind(const engine::Ref<engine::Button>& button, void (HeroSelectionManager::*action)());

    engine::Connection rewarded_;
    // The listeners init gave, so a second init replaces them instead of doubling every click.
    std::vector<engine::Connection> bound_listeners_;
};

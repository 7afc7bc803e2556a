/*
 * Plays the hero carousel as a player would, browsing, buying with coins, earning unlocks through
 * ads and selecting, and compares the visible result as one line of text. A test builds a
 * HeroScene, changes heroes or saved values if the case needs it, and then calls start, after
 * which button clicks or direct handler calls drive the manager. Browsing moves an index without
 * touching the selection; an unlock or a press on select is what changes the selected hero,
 * creates it in the scene and saves it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/spawn/character_instantiator.h"
#include "game/progression/heroes/hero_selection_manager.h"
#include "game/progression/heroes/hero_upgrade_skill_manager.h"
#include "game/progression/wallet/coin_manager.h"
#include "game/services/ads/pellix_unlock_character_reward.h"
#include "tests/fixtures/hero_scene.h"
#include "tests/fixtures/temp_save_dir.h"

using namespace engine;
using hero_scene::HeroScene;
using hero_scene::kFrame;

namespace {

bool shown(const Button* b) { return b->object().active_self(); }

// The carousel as the player sees it: slots (portrait or "-"), then the buttons that are up.
std::string view(const HeroScene& s) {
    // A hidden slot becomes "-" before its image is read, so a portrait left over in a hidden slot
    // cannot slip into the text.
    auto slot = [](const Object* o) {
        return o->active_self() ? o->get<Image>()->sprite() : std::string("-");
    };
    std::string out = slot(s.left) + " " + slot(s.middle) + " " + slot(s.right) + " |";
    // The first entry spells out std::pair so that the list's element type can be deduced; the
    // bare braces after it are converted to that type. The order here fixes the order of the
    // labels in the expected strings.
    for (auto [b, label] : {std::pair{s.previous, "prev"},
                            {s.next, "next"},
                            {s.select, "select"},
                            {s.purchase, "buy"},
                            {s.watch_ad, "ad"}})
        if (shown(b)) out += std::string(" ") + label;
    if (s.mark->active_self()) out += " mark";
    return out + " | " + s.name->text();
}

std::string hero_in_play(const HeroScene& s) {
    // The placer holds no object until a hero has been created, which reads as "none".
    return s.placer->playerObject ? s.placer->playerObject->name() : std::string("none");
}

}  // namespace

// Showing the default hero as selected and putting it into the scene are separate: the mark is up,
// yet no hero is created and no unlock map is saved.
TEST(HeroCarousel, AFreshInstallShowsTheDefaultHeroSelectedAndCreatesNobody) {
    Runtime rt;
    HeroScene s(rt);
    LogCapture log;
    s.start();
    EXPECT_EQ(view(s), "- Knight_Portrait Archer_Portrait | next mark | Knight");
    EXPECT_TRUE(
        log.contains("Updating selection mark for selected character index: 0, should show mark: True"));
    EXPECT_EQ(hero_in_play(s), "none");
    EXPECT_FALSE(save_store(rt).has("UnlockedCharacters")) << "the default map is not written";
}

// The three heroes cover the three states: Knight is owned, Archer costs 100 coins and Mage takes
// 3 ads. Archer's ad text is empty because coins are its way in.
TEST(HeroCarousel, BrowsingShowsEachWayToUnlockAndStopsAtTheEnds) {
    Runtime rt;
    HeroScene s(rt);
    s.start();
    LogCapture log;
    s.next->click();
    EXPECT_TRUE(log.contains("Selected Index: 1"));
    EXPECT_EQ(view(s), "Knight_Portrait Archer_Portrait Mage_Portrait | prev next buy | Archer");
    EXPECT_EQ(s.price->text(), "100");
    EXPECT_EQ(s.ad_text->text(), "");
    EXPECT_EQ(s.upgrades->current_operation_hero_name, "Archer") << "the upgrades follow the carousel";

    s.next->click();
    EXPECT_EQ(view(s), "Archer_Portrait Mage_Portrait - | prev ad | Mage");
    EXPECT_EQ(s.ad_text->text(), "Watch 3 Ads to unlock this character");
    EXPECT_EQ(s.ad_button_text->text(), "Watch Ad\n(0/3)");

    log.clear();
    // The next button is hidden at the last hero, so the handler is called directly to show that
    // it checks the range itself. The same is done with the previous handler at index 0.
    s.carousel->OnNextButtonClicked();
    EXPECT_EQ(s.carousel->select_index(), 2);
    EXPECT_TRUE(log.empty()) << "past the end nothing happens";
    s.previous->click();
    s.previous->click();
    s.carousel->OnPreviousButtonClicked();
    EXPECT_EQ(s.carousel->select_index(), 0);
    EXPECT_EQ(view(s), "- Knight_Portrait Archer_Portrait | next mark | Knight");
}

TEST(HeroCarousel, CoinsBuyTheHeroOnlyWhenTheWalletHoldsThePrice) {
    Runtime rt;
    HeroScene s(rt);
    s.start();
    s.next->click();
    // One coin short of Archer's price of 100. The refusal logs a warning and takes nothing, and
    // one more coin makes the exact price.
    s.coins->AddCoins(99);
    LogCapture log;
    s.purchase->click();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Not enough coins to purchase the character."));
    EXPECT_EQ(s.coins->coins, 99);

    s.coins->AddCoins(1);
    s.purchase->click();
    EXPECT_EQ(s.coins->coins, 0);
    EXPECT_TRUE(log.contains("Character Unlocked: Archer"));
    // A purchase also selects: the hero is created, the mark moves and the index is saved without
    // a press on select.
    EXPECT_TRUE(log.contains("Selected Monster Prefab: Archer"));
    EXPECT_EQ(hero_in_play(s), "Archer");
    EXPECT_EQ(view(s), "Knight_Portrait Archer_Portrait Mage_Portrait | prev next mark | Archer");
    EXPECT_EQ(save_store(rt).load("SelectedCharacterIndex", -1), 1);
    // The unlock map is keyed by hero name while the selection is saved as an index, so reordering
    // the list would keep the unlocks but change which hero the saved selection means.
    EXPECT_TRUE(save_store(rt).load("UnlockedCharacters", TextBoolMap{}).at("Archer"));
    EXPECT_TRUE(std::get<2>(s.upgrades->details)) << "the upgrades see the hero unlocked";

    // Owned: never charged again.
    s.coins->AddCoins(100);
    // The buy button is hidden for an owned hero, so the handler is called directly. The wallet
    // holds the full price again, which leaves ownership as the reason that nothing is charged.
    s.carousel->OnPurchaseButtonClicked();
    EXPECT_EQ(s.coins->coins, 100);

    // Back to the Knight, which can now be chosen instead.
    s.previous->click();
    EXPECT_EQ(view(s), "- Knight_Portrait Archer_Portrait | next select | Knight");
    s.select->click();
    EXPECT_EQ(hero_in_play(s), "Knight");
    EXPECT_EQ(save_store(rt).load("SelectedCharacterIndex", -1), 0);
    EXPECT_EQ(view(s), "- Knight_Portrait Archer_Portrait | next mark | Knight");
}

TEST(HeroCarousel, AHeroWithoutPriceIsNotSold) {
    Runtime rt;
    HeroScene s(rt);
    // A price of -1 means there is none. It hides the button and also stops the handler, even with
    // 500 coins at hand.
    s.carousel->monsters[1].coin_price = -1;
    s.start();
    s.next->click();
    EXPECT_FALSE(shown(s.purchase));
    s.coins->AddCoins(500);
    LogCapture log;
    s.carousel->OnPurchaseButtonClicked();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Cannot purchase character: No price set."));
    EXPECT_EQ(s.coins->coins, 500);
}

TEST(HeroCarousel, ThreeRewardedAdsUnlockSelectAndCreateTheHero) {
    Runtime rt;
    HeroScene s(rt);
    s.start();
    s.next->click();
    s.next->click();
    LogCapture log;
    // The click asks for an ad and earns nothing: after the first reward below the count reads
    // 1/3, not 2/3.
    s.carousel->OnWatchAdButtonClicked();
    EXPECT_TRUE(log.contains("Watch Ad Button Clicked"));

    s.reward_ad();
    EXPECT_TRUE(log.contains("Character Mage needs to watch 2 more ads to unlock."));
    EXPECT_EQ(s.ad_button_text->text(), "Watch Ad\n(1/3)");
    s.reward_ad();
    EXPECT_TRUE(log.contains("Character Mage needs to watch 1 more ads to unlock."));
    EXPECT_EQ(s.ad_button_text->text(), "Watch Ad\n(2/3)");
    EXPECT_EQ(hero_in_play(s), "none");
    // The third reward brings the remainder to 0, which unlocks Mage and goes straight on to
    // select and create it.
    s.reward_ad();
    EXPECT_TRUE(log.contains("Character Mage unlocked after watching 3 ads."));
    EXPECT_EQ(hero_in_play(s), "Mage");
    EXPECT_EQ(s.carousel->selectedCharacterIndex, 2);
    EXPECT_EQ(view(s), "Archer_Portrait Mage_Portrait - | prev mark | Mage");
    EXPECT_EQ(save_store(rt).load("Mage_adWatchCount", 0), 3);
}

TEST(HeroCarousel, AnAdRewardCreditsTheHeroBrowsedWhenItArrives) {
    Runtime rt;
    HeroScene s(rt);
    s.start();
    s.next->click();
    s.next->click();
    // The ad is requested while Mage is shown, then the player browses back to Archer before the
    // reward arrives. The credit goes to Archer, so the hero is not remembered from the click.
    s.watch_ad->click();
    s.previous->click();
    Pellix_Unlock_Character_Reward::OnRewarded().emit();
    EXPECT_FALSE(save_store(rt).has("Archer_adWatchCount")) << "the grant waits for the end of the frame";
    rt.step(kFrame);
    EXPECT_EQ(save_store(rt).load("Archer_adWatchCount", 0), 1);
    EXPECT_FALSE(save_store(rt).has("Mage_adWatchCount"));
}

// The ad count lives in the save alone. With saving off each reward starts from 0 again and
// reports 3 - 1 = 2 ads left, however many were watched.
TEST(HeroCarousel, WithoutTheSaveSwitchEveryAdCountsAsTheFirstAndNothingIsWritten) {
    Runtime rt;
    HeroScene s(rt, false);
    s.start();
    s.next->click();
    s.next->click();
    LogCapture log;
    s.reward_ad();
    s.reward_ad();
    EXPECT_EQ(log.count("Character Mage needs to watch 2 more ads to unlock."), 2u);
    // Lowered to 1 so that a single reward is enough, which lets the unlock itself be tested
    // without a save.
    s.carousel->monsters[2].watch_ad_unlock_count = 1;
    s.reward_ad();
    EXPECT_EQ(hero_in_play(s), "Mage") << "the unlock lasts for the scene";
    for (const char* key : {"Mage_adWatchCount", "UnlockedCharacters", "SelectedCharacterIndex"})
        EXPECT_FALSE(save_store(rt).has(key)) << key;
}

TEST(HeroCarousel, SavedUnlocksComeBackAndAHeroAddedLaterIsLocked) {
    fixtures::TempSaveDir dir;
    RuntimeSettings settings;
    settings.save_dir = dir.path();
    {
        Runtime rt(settings);
        HeroScene s(rt);
        s.start();
        s.next->click();
        s.coins->AddCoins(100);
        s.purchase->click();
    }
    Runtime rt(settings);
    HeroScene s(rt);
    HeroSelectionManager::MonsterData rogue;
    rogue.name = "Rogue";
    // The default flag counts only while no unlock map is saved. The first run wrote one without
    // Rogue, so the hero is locked despite this flag.
    rogue.defaulkt_unlocked = true;
    s.carousel->monsters.push_back(rogue);
    s.start();
    EXPECT_EQ(s.carousel->select_index(), 1);
    EXPECT_EQ(view(s), "Knight_Portrait Archer_Portrait Mage_Portrait | prev next mark | Archer");
    EXPECT_EQ(hero_in_play(s), "none") << "a start replays no selection";
    // From the saved index 1 past Mage to Rogue at index 3.
    s.next->click();
    s.next->click();
    EXPECT_EQ(std::get<2>(s.carousel->GetSelectedCharacterDetails()), false);
    EXPECT_FALSE(shown(s.select));
}

TEST(HeroCarousel, ASavedIndexOutsideTheListFallsBackToTheFirstHero) {
    Runtime rt;
    HeroScene s(rt);
    // The list has three heroes, so 7 is out of range; both the browsed and the selected index
    // must fall back to 0.
    save_store(rt).save("SelectedCharacterIndex", 7);
    s.start();
    EXPECT_EQ(s.carousel->select_index(), 0);
    EXPECT_EQ(s.carousel->selectedCharacterIndex, 0);
    EXPECT_EQ(view(s), "- Knight_Portrait Archer_Portrait | next mark | Knight");

    // With no hero left even index 0 is invalid, so a repeated init has to cope with the empty
    // list and the details report -1.
    s.carousel->monsters.clear();
    s.carousel->init();
    EXPECT_EQ(s.carousel->GetSelectedCharacterDetails(), (HeroSelectionManager::Details{-1, "", false}));
}

TEST(HeroCarousel, ASecondInitBindsEachButtonOnceAndADestroyedCarouselStopsListening) {
    Runtime rt;
    HeroScene s(rt);
    s.start();
    s.carousel->init();
    // A listener bound twice would move the index from 0 to 2 with one click.
    s.next->click();
    EXPECT_EQ(s.carousel->select_index(), 1);
    EXPECT_EQ(s.next->listener_count(), 1u);
    // The lookup returns the address of the list's own element, not a copy, so changes made
    // through it reach the carousel.
    EXPECT_EQ(s.carousel->GetMonsterDataByName("Mage"), &s.carousel->monsters[2]);
    EXPECT_EQ(s.carousel->GetMonsterDataByName("Nobody"), nullptr);

    // This event is reached through a static function and is not owned by the carousel, so the
    // carousel has to remove its listener when destroyed. The count drops once the frame has run.
    EXPECT_EQ(Pellix_Unlock_Character_Reward::OnRewarded().size(), 1u);
    rt.destroy(s.carousel->object());
    rt.step(kFrame);
    EXPECT_EQ(Pellix_Unlock_Character_Reward::OnRewarded().size(), 0u);
}

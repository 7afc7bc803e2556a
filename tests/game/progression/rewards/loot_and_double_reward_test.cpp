#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_service_host.h"
#include "engine/ads/simulated_ad_service.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/fx/damage_numbers.h"
#include "engine/media/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/core/ui/lerp_text_animation.h"
#include "game/flow/double_reward.h"
#include "game/flow/game_manager.h"
#include "game/flow/item_detail.h"
#include "game/flow/level_manager_in_game.h"
#include "game/flow/loot_manager.h"
#include "game/progression/bars/exp_ui_bar_2d_space_slider_manager.h"
#include "game/progression/rewards/boost_manager.h"
#include "game/progression/wallet/coin_manager.h"
#include "game/services/ads/pellix_double_reward.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A shooter level's economy: wallet, level tally, slider bar, the double-reward placement with
// its two listeners, and one creep whose loot floats its numbers over its head at (0, 2, 0).
struct Loot : ::testing::Test {
    Runtime rt;
    // Members are initialised in the order they are declared, so rt must stand above this line.
    // The service is then in place before SetUp creates the placement.
    SimulatedAdService& ads =
        install_ad_service(rt, std::make_unique<SimulatedAdService>(SimulatedAdOptions::scripted()));
    GameManager* game = nullptr;
    CoinManager* coins = nullptr;
    Level_Manager_In_Game* level = nullptr;
    Exp_UI_Bar_2D_Space_Slider_Manager* bar = nullptr;
    Pellix_Double_Reward* placement = nullptr;
    Boost_Manager* boost = nullptr;
    Double_Reward* doubler = nullptr;
    Button* double_button = nullptr;
    Loot_Manager* loot = nullptr;

    void SetUp() override {
        rt.begin_batch();
        game = &rt.create_object("GameManager").add<GameManager>();
        game->gameType = GameType::Prendak_3D_Shooting_Gun;
        coins = &rt.create_object("Coins").add<CoinManager>();
        level = &rt.create_object("Level").add<Level_Manager_In_Game>();
        Object& b = rt.create_object("ExpBar");
        bar = &b.add<Exp_UI_Bar_2D_Space_Slider_Manager>();
        bar->expBarSlider = &rt.create_object("Slider", &b).add<Slider>();
        rt.create_object("Lerp").add<Lerp_Text_Animation>();
        placement = &rt.create_object("DoubleAd").add<Pellix_Double_Reward>();
        boost = &rt.create_object("Boost").add<Boost_Manager>();
        double_button = &rt.create_object("DoubleButton").add<Button>();
        doubler = &rt.create_object("Double").add<Double_Reward>();
        doubler->double_reward_button = double_button;

        Object& creep = rt.create_object("Creep");
        auto& health = creep.add<AI_Health_Creep>();
        Object& head = rt.create_object("Head", &creep);
        // The creep stands at the origin, so this local offset is also the world position expected
        // of the floating numbers.
        head.transform().set_local_position({0.0f, 2.0f, 0.0f});
        health.float_text_point = &head;
        loot = &creep.add<Loot_Manager>();
        // The two names come back as the style of each spawned number, which is how texts() tells
        // coins from experience.
        loot->coin_text_Prefab = "Coin";
        loot->exp_text_Prefab = "Exp";
        loot->audioSource_coin = &creep.add<AudioSource>();
        rt.end_batch();
        // Comes after the batch, when the whole scene exists. The fixture does not hand the loot
        // its bar; the loot finds it by itself.
        loot->init_loot();
        rt.step(kFrame);
    }
    // Joins style and text in spawn order, so one comparison checks the kind, the amount and that
    // coins come before experience.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto& spawn : DamageNumbers::of(rt).spawns())
            out.push_back(spawn.style + " " + spawn.text);
        return out;
    }
};

TEST_F(Loot, AKillPaysCoinsAndExperienceAndFloatsBothOverTheCreep) {
    loot->on_loot();
    EXPECT_EQ(coins->coins, 3);
    EXPECT_EQ(level->current_level_coin, 3);
    EXPECT_EQ(bar->totalExp, 2);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Coin +3", "Exp +2xp"}));
    EXPECT_EQ(DamageNumbers::of(rt).spawns().front().position, Vec3(0.0f, 2.0f, 0.0f));
    ASSERT_EQ(DamageNumbers::of(rt).live_count(), 2u);
    EXPECT_FLOAT_EQ(DamageNumbers::of(rt).live().front().scale().x, 0.3f);
    EXPECT_EQ(loot->audioSource_coin->play_count(), 1);
}

TEST_F(Loot, TheBoostDoublesBothAndTheLevelTally) {
    // Double_Reward hears this event too, but the tally is still 0 and there is no coin item, so
    // it adds nothing. The 6 coins are the boosted 2 * 3 alone.
    placement->OnRewarded.emit();
    rt.step(kFrame);
    ASSERT_TRUE(boost->boosting);
    loot->on_loot();
    EXPECT_EQ(coins->coins, 6);
    EXPECT_EQ(level->current_level_coin, 6);
    EXPECT_EQ(bar->totalExp, 4);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Coin +6", "Exp +4xp"}));
}

TEST_F(Loot, NoExperienceShowsNoTextAndNoBarPaysNoExperience) {
    loot->my_exp_when_die = 0;
    loot->on_loot();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Coin +3"}));
    // An amount of 0 suppresses the text but not the call to the bar, whose coroutine handle shows
    // that it was made.
    EXPECT_TRUE(bar->lerpCoroutine.valid()) << "the bar is still handed its 0";

    loot->my_exp_when_die = 2;
    // The reference is cleared and the bar destroyed, so the loot has none stored and none to
    // find. The text still appears, as it depends on the amount and not on the bar.
    loot->exp_UI_Bar_2D_Space_Slider_Manager = nullptr;
    rt.destroy_now(bar->object());
    loot->on_loot();
    EXPECT_EQ(texts().back(), "Exp +2xp");
}

TEST_F(Loot, AReusedCreepKeepsItsBarsAndOutsideTheShooterNothingIsPaid) {
    // A second bar gives a repeated init_loot something else to pick; the loot must stay with the
    // one it has.
    Object& other = rt.create_object("OtherBar");
    auto& second = other.add<Exp_UI_Bar_2D_Space_Slider_Manager>();
    loot->init_loot();
    EXPECT_EQ(loot->exp_UI_Bar_2D_Space_Slider_Manager.get(), bar);
    EXPECT_NE(loot->exp_UI_Bar_2D_Space_Slider_Manager.get(), &second);

    // The game type changes after init_loot and still takes effect, so it is read when the creep
    // pays and not remembered from the setup.
    game->gameType = GameType::Velmora_Quillet;
    loot->on_loot();
    EXPECT_EQ(coins->coins, 0);
    EXPECT_TRUE(texts().empty());
}

TEST_F(Loot, TheDoubleRewardCountsTheLevelsCoinsUpToTwiceAndPaysTheOtherHalf) {
    Object& item = rt.create_object("CashItem");
    auto& detail = item.add<Item_Detail>();
    detail.amount_text = &rt.create_object("Amount", &item).add<Text>();
    level->instantiated_coin_item = &item;
    // The tally and the wallet both start at 35, as if the coins had been earned in play. Doubling
    // the tally to 70 pays the difference, 70 - 35 = 35, into the wallet.
    level->current_level_coin = 35;
    coins->AddCoins(35);

    LogCapture log;
    placement->OnRewarded.emit();
    rt.step(kFrame);
    EXPECT_FALSE(double_button->interactable());
    // The amounts before and after the doubling, 35 and 70, written back to back.
    EXPECT_TRUE(log.contains("3570"));
    EXPECT_EQ(level->current_level_coin, 70);
    EXPECT_EQ(coins->coins, 70);
    // One frame in, the wallet is paid in full while the text still shows the old amount. The
    // count that follows is for show, and 1.1 s is enough for it to reach 70.
    EXPECT_EQ(detail.amount_text->text(), "35");
    rt.run_for(1.1, kFrame);
    EXPECT_EQ(detail.amount_text->text(), "70");

    // The button stays used up until this call, which makes the reward available again.
    doubler->reset_double_reward();
    EXPECT_TRUE(double_button->interactable());
}

TEST_F(Loot, ALevelWithoutCoinsOrWithoutItsCoinItemPaysNothing) {
    placement->OnRewarded.emit();
    rt.step(kFrame);
    EXPECT_FALSE(double_button->interactable()) << "no coin item: the button is still used up";
    EXPECT_EQ(coins->coins, 0);

    Object& item = rt.create_object("CashItem");
    item.add<Item_Detail>().amount_text = &rt.create_object("Amount", &item).add<Text>();
    level->instantiated_coin_item = &item;
    // Now the coin item exists but the tally is 0, so the text counts from 0 to 0 and the wallet
    // gets nothing.
    placement->OnRewarded.emit();
    rt.run_for(1.1, kFrame);
    EXPECT_EQ(item.get<Item_Detail>()->amount_text->text(), "0");
    EXPECT_EQ(coins->coins, 0);
    EXPECT_EQ(level->current_level_coin, 0);
}

TEST_F(Loot, TheDoubleButtonShowsTheAdAndDestroyedListenersAreGone) {
    LogCapture log;
    double_button->click();
    EXPECT_TRUE(log.contains(LogLevel::Error, "The singleton reference to a ToastEffect does not found!"))
        << "no ad yet, and no toast in this scene to say so";
    EXPECT_EQ(placement->OnRewarded.size(), 2u);
    rt.destroy(doubler->object());
    rt.destroy(boost->object());
    rt.step(kFrame);
    EXPECT_EQ(placement->OnRewarded.size(), 0u);
    EXPECT_EQ(double_button->listener_count(), 0u);
}

}  // namespace

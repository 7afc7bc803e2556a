#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_service_host.h"
#include "engine/ads/simulated_ad_service.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "game/combat/gun/absolute_zero.h"
#include "game/combat/gun/extra_draw.h"
#include "game/combat/gun/pistol_manager.h"
#include "game/flow/game_manager.h"
#include "game/progression/skills/customizable_selection_with_save_load.h"
#include "game/progression/skills/skill_manager.h"
#include "game/progression/skills/skill_point_manager.h"
#include "game/progression/skills/skill_ui_manager.h"
#include "game/services/ads/pellix_refresh_skill_reward.h"
#include "tests/fixtures/skill_window_scene.h"

using namespace engine;
using Names = std::vector<std::string>;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Member order matters: the runtime comes first and the scene last, so the ad service is installed
// before any scene is built and the scene is destroyed before the runtime it lives in.
struct Skills : ::testing::Test {
    Runtime rt;
    SimulatedAdService& ads =
        install_ad_service(rt, std::make_unique<SimulatedAdService>(SimulatedAdOptions::scripted()));
    std::unique_ptr<fixtures::SkillWindowScene> s;

    // Building is left to each test, so that one can first fill the store with what an earlier
    // session would have saved.
    void build(bool keep_offer = false) { s = std::make_unique<fixtures::SkillWindowScene>(rt, keep_offer); }
    // The button state is refreshed by hand after the points change, so a test can check it
    // without stepping a frame.
    void grant(int32_t points) {
        s->points->AddSkillPoints(points);
        s->window->set_show_skill_button_status();
    }
    void open() {
        s->open_button->click();
        rt.step(kFrame);
    }
    // These two are not opposites: if the button and its dot disagree, both return false, so a
    // half-updated state fails whichever one a test expects.
    bool button_on() const { return s->open_button->interactable() && s->dot->active_self(); }
    bool button_off() const { return !s->open_button->interactable() && !s->dot->active_self(); }
};

TEST_F(Skills, TheOpenButtonAndDotFollowThePointsAndTheStockLeft) {
    build();
    EXPECT_TRUE(button_off()) << "no points yet";
    grant(1);
    EXPECT_TRUE(button_on());

    // The point granted above is still unspent, so the empty stock alone has to switch the button
    // off.
    for (auto& tier : s->selection->rarityLevels)
        for (auto& item : tier.items) item.stock = 0;
    LogCapture log;
    s->window->set_show_skill_button_status();
    EXPECT_TRUE(log.contains("True"));
    EXPECT_TRUE(button_off()) << "nothing left to learn: no window to open";
}

TEST_F(Skills, OpeningPausesOnThreeNextLevelCardsAndATakeResumesAndSpendsAPoint) {
    build();
    grant(1);
    open();
    EXPECT_FLOAT_EQ(rt.time_scale(), 0.0f);
    EXPECT_TRUE(s->window_object->active_self());
    const Names cards = s->cards();
    ASSERT_EQ(cards.size(), 3u);
    // Nothing is learned yet, so a card shows the level a take would lead to: 0 + 1 gives the
    // ending _L1.
    for (const auto& card : cards) EXPECT_EQ(card.substr(card.size() - 3), "_L1");

    s->take(cards[0]);
    rt.step(kFrame);
    EXPECT_FLOAT_EQ(rt.time_scale(), 1.0f);
    EXPECT_FALSE(s->window_object->active_self());
    EXPECT_EQ(s->points->skillPoints, 0);
    EXPECT_EQ(save_store(rt).load(SkillPointManager::SkillPointsKey, int32_t{-1}), 0);
    EXPECT_TRUE(button_off());
}

TEST_F(Skills, RicochetTakenTwiceArmsTheGunTwiceAndOffersItsThirdLevelNext) {
    build();
    // With a single item as the whole stock, the offer holds one card and its name is predictable.
    // The tiers are replaced after build, so the count starts from the 0 given here.
    s->selection->rarityLevels = {{"Only", 100.0f, false, {{"Ricochet", 0, 5}}}};
    grant(2);
    for (int take = 0; take < 2; ++take) {
        open();
        ASSERT_EQ(s->cards(), (Names{"Ricochet_L" + std::to_string(take + 1)}));
        s->take(s->cards()[0]);
        rt.step(kFrame);
    }
    EXPECT_TRUE(s->gun->ricochet);
    EXPECT_EQ(s->gun->ricochet_count, 2);
    EXPECT_EQ(save_store(rt).load("learnedSkills", TextIntMap{}), (TextIntMap{{"Ricochet", 2}}));
    grant(1);
    open();
    EXPECT_EQ(s->cards(), (Names{"Ricochet_L3"}));
}

// Extra_Draw is stored at level 4, which its gun skill does not accept: the skill is switched on
// but stays at the 2 set below. Absolute_Zero accepts its stored 2. The skill manager still
// reports 4, so the stored level itself is not corrected.
TEST_F(Skills, StoredLevelsReachTheGunSkillsAndAnOddLevelKeepsTheCurrentOne) {
    save_store(rt).save("learnedSkills", TextIntMap{{"Extra_Draw", 4}, {"Absolute_Zero", 2}});
    build();
    s->extra_draw->current_level = 2;
    // The setup runs a second time on purpose, now with a current level of 2 in place, to show
    // that the odd level leaves it alone.
    s->skills->set_up_skill_manager();
    EXPECT_TRUE(s->extra_draw->on_off);
    EXPECT_EQ(s->extra_draw->current_level, 2);
    EXPECT_TRUE(s->absolute_zero->on_off);
    EXPECT_EQ(s->absolute_zero->current_level, 2);
    EXPECT_FALSE(s->gun->ricochet);
    EXPECT_EQ(s->gun->ricochet_count, 0);
    EXPECT_EQ(s->skills->getSkillLevel("Extra_Draw"), 4);
    EXPECT_EQ(s->skills->getSkillLevel("Careless"), 0);
}

TEST_F(Skills, AKeptOfferReturnsOnReopeningAndAReRollRewardDrawsAnewWhilePaused) {
    build(true);
    grant(1);
    open();
    const Names first = s->cards();
    s->window_object->set_active(false);  // closed without a take
    rt.step(kFrame);
    EXPECT_FLOAT_EQ(rt.time_scale(), 1.0f) << "play resumes however the window closes";
    open();
    EXPECT_EQ(s->cards(), first);

    // The capture starts after the reopening, so a save message found below must come from the
    // reward's own draw. The card names could not prove that, since a new draw may repeat the old
    // cards by chance.
    LogCapture log;
    Pellix_Refresh_Skill_Reward::OnRewarded().emit();
    EXPECT_FALSE(log.contains("Player has been rewarded.")) << "granted at the end of the frame";
    rt.step(kFrame);
    EXPECT_TRUE(log.contains("Player has been rewarded."));
    EXPECT_TRUE(log.contains("Saved selected items due to locking mechanism."))
        << "drawn anew, not the kept offer";
    EXPECT_FLOAT_EQ(rt.time_scale(), 0.0f) << "still paused behind the window";
    // The redrawn cards are counted after one more frame, not in the one that granted the reward.
    rt.step(kFrame);
    EXPECT_EQ(s->cards().size(), 3u);
}

// The window is not opened here, so an empty card list shows that the event did not bring up an
// offer by itself.
TEST_F(Skills, AReRollRewardOutsideTheShooterDoesNothing) {
    build();
    s->game->gameType = GameType::Velmora_Quillet;
    grant(1);
    LogCapture log;
    Pellix_Refresh_Skill_Reward::OnRewarded().emit();
    rt.step(kFrame);
    EXPECT_FALSE(log.contains("Player has been rewarded."));
    EXPECT_TRUE(s->cards().empty());
}

TEST_F(Skills, AWindowWithoutACardNeitherOpensNorPauses) {
    build();
    // A count of 3 asks for the card of level 3 + 1 = 4. Stock and a point are both there, so the
    // button can be clicked and it is the window that must refuse; pausing without a card would
    // leave nothing to take and no way to resume.
    s->selection->rarityLevels = {{"Only", 100.0f, false, {{"Ricochet", 3, 2}}}};  // no level-4 card
    grant(1);
    open();
    EXPECT_FLOAT_EQ(rt.time_scale(), 1.0f);
    EXPECT_FALSE(s->window_object->active_self());
}

// No frame is stepped between creating the managers and using them, so both must read the store
// before they write. Counting from zero would store 1 point instead of 4 + 1 = 5, and a fresh
// skill map would lose Careless.
TEST(SkillSaves, PointsAndSkillsStoredEarlierSurviveAnAddOrATakeBeforeAnySetUp) {
    Runtime rt;
    auto& store = save_store(rt);
    store.save("SkillPoints", int32_t{4});
    store.save("learnedSkills", TextIntMap{{"Careless", 2}});
    auto& points = rt.create_object("Points").add<SkillPointManager>();
    points.AddSkillPoints(1);
    EXPECT_EQ(store.load("SkillPoints", int32_t{0}), 5);
    auto& skills = rt.create_object("Skills").add<Skill_Manager>();
    skills.SaveSkill("Ricochet", 1);
    EXPECT_EQ(store.load("learnedSkills", TextIntMap{}), (TextIntMap{{"Careless", 2}, {"Ricochet", 1}}));

    LogCapture log;
    // Spending 6 of 5 points is refused as a whole: the balance stays at 5 and does not drop to
    // zero or below.
    points.UseSkillPoints(6);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Not enough skill points."));
    EXPECT_EQ(points.skillPoints, 5);
}

}  // namespace

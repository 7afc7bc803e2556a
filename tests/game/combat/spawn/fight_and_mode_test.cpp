#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/custom_slender_ai_io_type_1.h"
#include "game/combat/spawn/fight.h"
#include "game/combat/spawn/mode_manager.h"
#include "game/combat/spawn/monster_spawner.h"
#include "game/combat/spawn/ui_controll_hf.h"
#include "game/core/ui/ui_slide_in_out.h"
#include "game/flow/loading_and_disappear.h"
#include "tests/fixtures/farm_fight_scene.h"

using namespace engine;
using fixtures::FightScene;
using Mode = Mode_Manager::Mode;

namespace {

// A panel starts at 0 and ends at -100 when slid away. Half of this distance is the dividing line,
// so small offsets at either end do not matter.
constexpr float kSlide = 100.0f;

// A panel that slides down by kSlide in 0.2 s. Tests wait 0.5 s after a move, long enough for it
// to finish.
RectTransform& sliding_panel(Runtime& rt, const std::string& name) {
    Object& o = rt.create_object(name);
    auto& rect = o.add<RectTransform>();
    auto& slide = o.add<UISlide_InOut>();
    slide.direction = UISlide_InOut::SlideDirection::Bottom;
    slide.moveDistance = kSlide;
    slide.duration = 0.2f;
    return rect;
}

// Whether the panel has slid away (true) or stands where it started (false).
bool slid(const Ref<RectTransform>& panel) { return panel->anchored_position().y < -kSlide / 2.0f; }

// The mode-switch cover: "SHOW" brings it in over 0.5 s and reports it full at the clip's end,
// "BACK" takes it away.
Loading_And_Disappear& mode_cover(Runtime& rt) {
    auto controller = std::make_shared<AnimatorController>("ModeCover");
    controller->add_trigger("SHOW");
    controller->add_trigger("BACK");
    controller->add_state("Idle");
    AnimationClip in("CoverIn", 0.5f);
    // The 1.0 is a share of the clip and not a time in seconds, so the event fires 0.5 s after the
    // clip starts. Its name must match the cover's method.
    in.add_event(1.0f, "on_loading_cover");
    controller->add_state("CoverIn", in);
    controller->add_state("CoverOut", AnimationClip("CoverOut", 0.5f));
    controller->add_transition("Idle", "CoverIn").when("SHOW");
    controller->add_transition("CoverIn", "CoverOut").when("BACK");
    // Returning to Idle once the way out has played lets a later "SHOW" bring the cover in again,
    // as only Idle leads to CoverIn.
    controller->add_transition("CoverOut", "Idle").exit_at(1.0f);
    Object& o = rt.create_object("ModeCover");
    auto& cover = o.add<Loading_And_Disappear>();
    // The animator sits on the same object as the cover, whose method the clip event names.
    cover.animator = &o.add<Animator>(controller);
    return cover;
}

// The fight scene's panels, mode switch and its cover on top of the spawner scene.
struct ModeScene {
    // The spawner scene is the first member, so it is built before the panels, the mode manager
    // and the cover are added to the same runtime.
    ModeScene(Runtime& rt, GameType type, Mode mode) : s(rt, type) {
        panels = &rt.create_object("Panels").add<UI_Controll_HF>();
        panels->fight_button_ui = &sliding_panel(rt, "FightButton");
        panels->player_info_ui = &sliding_panel(rt, "PlayerInfo");
        panels->enemy_info_ui = &sliding_panel(rt, "EnemyInfo");
        panels->character_select_button_ui = &sliding_panel(rt, "CharacterSelect");
        modes = &rt.create_object("Modes").add<Mode_Manager>();
        modes->currentMode = mode;
        modes->switch_challenge_mode_button = &rt.create_object("ChallengeButton").add<Button>();
        modes->switch_traning_mode_button = &rt.create_object("TrainingButton").add<Button>();
        modes->switch_challenge_mode_ui = &rt.create_object("ChallengePanel").add<RectTransform>();
        modes->switch_traning_mode_ui = &rt.create_object("TrainingPanel").add<RectTransform>();
        cover = &mode_cover(rt);
    }
    bool shown(const Ref<Button>& b) const { return b->object().active_self(); }

    FightScene s;
    UI_Controll_HF* panels = nullptr;
    Mode_Manager* modes = nullptr;
    Loading_And_Disappear* cover = nullptr;
};

}  // namespace

TEST(Fight, OnfightWakesEveryBrainOnActiveObjectsWhateverItsSideAndStaysOn) {
    Runtime rt;
    FightScene s(rt, GameType::Velmora_Quillet);
    auto& hero = rt.create_object("Hero").add<Custom_Combo_AI_Type_1>();
    auto& brawler = rt.create_object("Brawler").add<Custom_Slender_AI_IO_Type_1>();
    Object& benched = rt.create_object("Benched");
    auto& benched_brawler = benched.add<Custom_Slender_AI_IO_Type_1>();
    // The object is switched off while its component stays enabled, the reverse of the disabled
    // brain below.
    benched.set_active(false);
    auto& disabled = rt.create_object("Resting").add<Custom_Combo_AI_Type_1>();
    // Only the component is off here and its object stays active. onfight still wakes it, so what
    // counts is the object's state and not the component's.
    disabled.set_enabled(false);
    Object& away = rt.create_object("Away");
    auto& inactive = away.add<Custom_Combo_AI_Type_1>();
    away.set_active(false);
    // The monster is spawned before the fight starts, so it is onfight that has to wake it.
    s.spawner->SpawnMonster();
    Object* monster = s.out("Slime").front();

    s.fight->onfight();
    EXPECT_TRUE(s.fight->is_on_fight);
    EXPECT_TRUE(hero.on_off);
    EXPECT_TRUE(disabled.on_off);
    EXPECT_TRUE(monster->get<Custom_Combo_AI_Type_1>()->on_off);
    EXPECT_FALSE(inactive.on_off);
    EXPECT_TRUE(brawler.on_off);
    EXPECT_FALSE(benched_brawler.on_off);

    // One brain is put back to sleep by hand while is_on_fight stays true. The second call must
    // not stop early because of that flag.
    hero.on_off = false;
    s.fight->onfight();
    EXPECT_TRUE(s.fight->is_on_fight);
    EXPECT_TRUE(hero.on_off) << "a second fight start switches every brain on again";
}

TEST(FightPanels, TheFightSlidesTheFightButtonAndHeroChoiceAwayAndEitherContinueBringsThemBack) {
    for (const bool pass : {true, false}) {
        SCOPED_TRACE(pass ? "level passed" : "level lost");
        Runtime rt;
        ModeScene m(rt, GameType::Velmora_Quillet, Mode::Challenge);
        UI_Controll_HF& ui = *m.panels;
        ui.set_on_fight_ui();
        rt.run_for(0.5);
        EXPECT_TRUE(slid(ui.fight_button_ui));
        EXPECT_TRUE(slid(ui.character_select_button_ui));
        // The two info panels stay in place during the fight; only the fight button and the hero
        // choice leave.
        EXPECT_FALSE(slid(ui.enemy_info_ui));
        EXPECT_FALSE(slid(ui.player_info_ui));
        // Both ways of continuing must undo the same two slides, so each gets a run of its own
        // from a fresh scene.
        pass ? ui.set_on_level_pass_continue_ui() : ui.set_on_level_lose_continue_ui();
        rt.run_for(0.5);
        EXPECT_FALSE(slid(ui.fight_button_ui));
        EXPECT_FALSE(slid(ui.character_select_button_ui));
    }
}

TEST(FightPanels, APanelWithoutItsSliderIsANullReference) {
    Runtime rt;
    auto& ui = rt.create_object("Panels").add<UI_Controll_HF>();
    ui.fight_button_ui = &rt.create_object("Bare").add<RectTransform>();
    // The other panel is complete, so the error can only come from the one without a slider.
    ui.character_select_button_ui = &sliding_panel(rt, "CharacterSelect");
    EXPECT_THROW(ui.set_on_fight_ui(), NullReferenceError);
}

TEST(ModeSwitch, TheModeChangesAtOnceAndTheSwapWaitsForTheFullCover) {
    Runtime rt;
    ModeScene m(rt, GameType::Harvoc_Fight, Mode::Farming);
    Loading_And_Disappear& cover = *m.cover;
    m.s.spawner->SpawnMonster();
    LogCapture log;
    m.modes->switch_to_challenge_mode();
    EXPECT_EQ(m.modes->getCurrentMode(), Mode::Challenge);
    EXPECT_TRUE(log.contains(LogLevel::Info, "Switched to challenge mode"));
    EXPECT_TRUE(cover.isCoroutineRunning);
    EXPECT_EQ(m.s.spawner->currentSpawnCount, 1) << "the field changes only behind the full cover";
    EXPECT_TRUE(m.shown(m.modes->switch_challenge_mode_button));

    // Called by hand in place of the clip event, which tests the swap without waiting for the
    // animation.
    cover.on_loading_cover();
    EXPECT_EQ(m.s.spawner->currentSpawnCount, 0);
    EXPECT_FALSE(m.shown(m.modes->switch_challenge_mode_button));
    EXPECT_TRUE(m.shown(m.modes->switch_traning_mode_button));

    // The clips in and out take 0.5 s each, so 1.1 s sees both through. The cover must be idle
    // here, or the last check could not tell a new run from the old one.
    rt.run_for(1.1);
    ASSERT_FALSE(cover.isCoroutineRunning);
    m.modes->switch_to_training_mode();
    EXPECT_EQ(m.modes->getCurrentMode(), Mode::Farming);
    EXPECT_TRUE(log.contains(LogLevel::Info, "Switched to training mode"));
    EXPECT_TRUE(cover.isCoroutineRunning);
}

TEST(ModeSwitch, ASwitchBringsTheCoverInAndSwapsTheFieldOnlyOnceItIsFull) {
    Runtime rt;
    ModeScene m(rt, GameType::Harvoc_Fight, Mode::Farming);
    m.s.spawner->SpawnMonster();
    rt.run_for(0.1);
    m.modes->switch_to_challenge_mode();
    EXPECT_TRUE(m.cover->isCoroutineRunning);
    // Still inside the 0.5 s clip, so the monster and the old button must be untouched.
    rt.run_for(0.3);
    EXPECT_EQ(m.s.spawner->currentSpawnCount, 1) << "the field is swapped behind the cover, not before";
    EXPECT_TRUE(m.shown(m.modes->switch_challenge_mode_button));
    // Now 0.7 s after the switch, past the event at 0.5 s, and the swap has been made.
    rt.run_for(0.4);
    EXPECT_EQ(m.s.spawner->currentSpawnCount, 0);
    EXPECT_FALSE(m.shown(m.modes->switch_challenge_mode_button));
    EXPECT_TRUE(m.shown(m.modes->switch_traning_mode_button));
    rt.run_for(1.0);
    EXPECT_FALSE(m.cover->isCoroutineRunning);
}

TEST(ModeSwitch, WithoutTheCoverTheModeStillChangesAndTheMissingManagerIsReported) {
    Runtime rt;
    fixtures::FightScene s(rt, GameType::Harvoc_Fight);
    auto& modes = rt.create_object("Modes").add<Mode_Manager>();
    // The scene has no cover, so the call throws. The mode is Challenge afterwards, which shows
    // that it is set before the cover is looked for.
    EXPECT_THROW(modes.switch_to_challenge_mode(), MissingReferenceError);
    EXPECT_EQ(modes.currentMode, Mode::Challenge);
}

TEST(ModeSwitch, UnderTheCoverTheFieldIsClearedAndThePanelsSwapForTheNewMode) {
    for (const Mode mode : {Mode::Challenge, Mode::Farming}) {
        const bool challenge = mode == Mode::Challenge;
        SCOPED_TRACE(challenge ? "to challenge" : "to farming");
        Runtime rt;
        // The scene starts in the new mode because the handler only reads currentMode; by the time
        // the cover is full, the switch has already set it.
        ModeScene m(rt, GameType::Harvoc_Fight, mode);
        m.s.spawner->maxSpawnCount = 2;
        m.s.spawner->SpawnMonster();
        m.s.spawner->SpawnMonster();
        // The enemy panel starts out of place, so that both of its moves show.
        m.panels->enemy_info_ui->get<UISlide_InOut>()->SlideTo();
        // Lets the enemy panel finish sliding out before the handler moves anything.
        rt.run_for(0.5);

        m.modes->handle_switch_model_when_loading();
        rt.run_for(0.5);
        EXPECT_EQ(m.s.spawner->currentSpawnCount, 0);
        EXPECT_TRUE(m.s.out("Slime").empty());
        EXPECT_EQ(m.shown(m.modes->switch_challenge_mode_button), !challenge);
        EXPECT_EQ(m.shown(m.modes->switch_traning_mode_button), challenge);
        // In challenge the enemy panel comes back in and the fight button stays. In farming the
        // enemy panel remains out and the fight button slides away to join it.
        EXPECT_EQ(slid(m.panels->enemy_info_ui), !challenge);
        EXPECT_EQ(slid(m.panels->fight_button_ui), !challenge);
        // Both mode panels end up hidden, whichever mode was entered.
        EXPECT_FALSE(m.modes->switch_challenge_mode_ui->object().active_self());
        EXPECT_FALSE(m.modes->switch_traning_mode_ui->object().active_self());
    }
}

TEST(ModeSwitch, AFullFieldIsRefilledByTheRunningLoopAfterASwitch) {
    Runtime rt;
    ModeScene m(rt, GameType::Harvoc_Fight, Mode::Farming);
    MonsterSpawner& spawner = *m.s.spawner;
    spawner.maxSpawnCount = 2;
    spawner.spawnInterval = 1.0f;
    m.modes->init();
    ASSERT_TRUE(spawner.spawnCoroutine.running());
    // The first monster comes at once and the second one interval later, so 3 s is more than
    // enough to fill both places. The extra 0.05 s is one step of margin.
    rt.run_for(3.05, 0.05);
    ASSERT_EQ(m.s.out("Slime").size(), 2u);
    // Without a reported death the field stays full.
    rt.run_for(3.0, 0.05);
    EXPECT_EQ(spawner.currentSpawnCount, 2);

    // Clearing the field also resets the count to zero. Without that the loop would still see two
    // monsters and add none.
    m.modes->handle_switch_model_when_loading();
    EXPECT_TRUE(m.s.out("Slime").empty());
    EXPECT_TRUE(spawner.spawnCoroutine.running()) << "a switch leaves the loop alone";
    // Two intervals of 1 s plus one step are enough for the loop to bring back both monsters.
    rt.run_for(2.05, 0.05);
    EXPECT_EQ(m.s.out("Slime").size(), 2u);
}

TEST(ModeSwitch, InitStartsTheLoopOnlyWhenFarmingInTheFightGame) {
    struct Case {
        const char* name;
        GameType type;
        Mode mode;
        bool loop;
    };
    for (const Case c : {Case{"fight game farming", GameType::Harvoc_Fight, Mode::Farming, true},
                         Case{"fight game challenge", GameType::Harvoc_Fight, Mode::Challenge, false},
                         Case{"hero game farming", GameType::Velmora_Quillet, Mode::Farming, false}}) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        ModeScene m(rt, c.type, c.mode);
        m.s.spawner->spawnInterval = 7.0f;
        m.modes->init();
        EXPECT_EQ(m.s.spawner->spawnCoroutine.running(), c.loop);
        // No time has passed since init, so a count of 1 means the loop spawns its first monster
        // immediately and waits only afterwards.
        EXPECT_EQ(m.s.spawner->currentSpawnCount, c.loop ? 1 : 0);
        EXPECT_EQ(m.s.spawner->spawnInterval, 7.0f) << "the configured interval is kept";
    }
}

TEST(ModeSwitch, WithoutTheFightPanelsTheSwitchReportsTheMissingManager) {
    Runtime rt;
    FightScene s(rt, GameType::Harvoc_Fight);
    auto& modes = rt.create_object("Modes").add<Mode_Manager>();
    // This scene has a spawner but no UI_Controll_HF, and the handler throws instead of quietly
    // leaving the panels as they were.
    EXPECT_THROW(modes.handle_switch_model_when_loading(), MissingReferenceError);
}

// The melee combo attack: pacing by the hit moment, combo speeds, the extra combo, where the
// damage goes in each game, and the guards on bad combo data.

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/fx/damage_numbers.h"
#include "engine/media/audio_source.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/custom_combo_ai_attack_type_1.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/extra_combo.h"
#include "game/combat/ai/health_bar_world_space_manager.h"
#include "game/combat/ai/health_ui_bar_2d_ui_slider_manager.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/ai/pvp_2d_health_bar.h"
#include "game/flow/player_health.h"
#include "tests/fixtures/creep_scene.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 50.0;

// One creep whose brain is switched off as a component, so the test drives the attack the way
// the brain's hand-off would: in reach, switched on, update_attack every frame.
struct Rig {
    Runtime rt;
    fixtures::AiScene scene;
    fixtures::Creep creep;

    explicit Rig(GameType type, bool extra = true)
        : scene(rt, type),
          creep(scene.spawn(Vec3{0.0f}, maths::kIdentity, {.view_cone = false, .extra_combo = extra})) {
        creep.brain->set_enabled(false);
        creep.brain->on_off = true;
        creep.brain->isInStopDistance = true;
        rt.step(kFrame);
    }
    Custom_Combo_AI_Attack_Type_1& attack() { return *creep.attack; }
    // Frames of the brain asking for an attack.
    void attack_for(double seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            attack().update_attack();
            rt.step(kFrame);
        }
    }
    std::vector<std::string> numbers() {
        std::vector<std::string> out;
        for (const auto& spawn : DamageNumbers::of(rt).spawns())
            if (spawn.style == "damage") out.push_back(spawn.text);
        return out;
    }
};

}  // namespace

// One attack: trigger, the reported moment, then attackInterval / multiplier (and the rest of
// the interval after a normal combo when an extra combo exists).
TEST(ComboAttack, IsPacedFromTheReportedMomentAndNeverOverlaps) {
    struct Case {
        bool extra;
        int combo;
        float multiplier;
        double busy_after_event;
    };
    for (const Case c : {Case{false, 1, 1.0f, 2.0}, Case{false, 1, 2.0f, 1.0}, Case{true, 1, 2.0f, 2.0},
                         Case{true, 2, 2.0f, 1.0}}) {
        SCOPED_TRACE(testing::Message()
                     << "extra " << c.extra << " combo " << c.combo << " x" << c.multiplier);
        Rig rig(GameType::Useless, c.extra);
        rig.creep.animator->set_enabled(false);
        rig.attack().comboAnimations[static_cast<std::size_t>(c.combo - 1)].comboAttackSpeedMultiplier =
            c.multiplier;

        rig.attack_for(1.0);
        EXPECT_TRUE(rig.attack().isAttacking);
        EXPECT_NEAR(rig.attack().timer, 1.0f - static_cast<float>(kFrame), 1e-4f)
            << "a second attack restarted it";
        rig.attack().oAttackAnimationEvent(c.combo);
        rig.attack_for(c.busy_after_event - 0.02);
        EXPECT_TRUE(rig.attack().isAttacking);
        // The brain keeps asking, so the next attack starts the frame after this one ends.
        rig.rt.run_for(0.06, kFrame);
        EXPECT_FALSE(rig.attack().isAttacking);
    }
}

// The speed float makes the clip last attackInterval / multiplier.
TEST(ComboAttack, SetsEachClipsSpeedFromItsLengthIntervalAndMultiplier) {
    Rig rig(GameType::Useless);
    rig.attack().comboAnimations[0].comboAttackSpeedMultiplier = 2.0f;
    rig.attack().init();
    EXPECT_FLOAT_EQ(rig.creep.animator->get_float("PUNCH_SPEED"), 1.0f / 2.0f * 2.0f);
    EXPECT_FLOAT_EQ(rig.creep.animator->get_float("KICK_SPEED"), 1.2f / 2.0f);
}

TEST(ComboAttack, AnEventThatNeverComesKeepsItBusyUntilReset) {
    Rig rig(GameType::Useless);
    rig.creep.animator->set_enabled(false);
    rig.attack_for(10.0);
    EXPECT_TRUE(rig.attack().isAttacking);
    rig.attack().reset();
    EXPECT_FALSE(rig.attack().isAttacking);
    // The waiting attack is gone: a late event does not end the next one early.
    rig.attack_for(0.1);
    ASSERT_TRUE(rig.attack().isAttacking);
    rig.attack().oAttackAnimationEvent(1);
    rig.attack_for(1.5);
    EXPECT_TRUE(rig.attack().isAttacking);
}

// Bad combo data from the assets: an index naming no entry, a zero multiplier, a missing clip,
// an empty list. Each is logged; nothing waits for ever and nothing is dealt by mistake.
TEST(ComboAttack, GuardsAgainstCombosThatDoNotExist) {
    Rig rig(GameType::Prendak_3D_Shooting_Gun);
    rig.creep.animator->set_enabled(false);
    rig.creep.brain->target_Opponent = rig.scene.player;
    rig.rt.step(kFrame);
    LogCapture log;

    rig.attack_for(0.1);
    rig.attack().oAttackAnimationEvent(5);
    rig.rt.run_for(0.1, kFrame);
    EXPECT_FALSE(rig.attack().isAttacking);
    rig.attack().on_apply_damage(5);
    EXPECT_FLOAT_EQ(rig.scene.player_health->currentHealth, 100.0f);
    EXPECT_EQ(log.count("Combo index 5 names no combo animation of Creep (it has 2)."), 2u);

    rig.attack().comboAnimations[0].comboAttackSpeedMultiplier = 0.0f;
    rig.attack().comboAnimations[1].comboAnimationClipName = "Missing";
    rig.creep.animator->set_float("PUNCH_SPEED", 0.7f);
    rig.attack().init();
    EXPECT_FLOAT_EQ(rig.creep.animator->get_float("PUNCH_SPEED"), 0.7f);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "No clip Missing for the combo speed of Creep."));
    rig.attack_for(0.1);
    rig.attack().oAttackAnimationEvent(1);
    rig.attack_for(1.9);
    EXPECT_TRUE(rig.attack().isAttacking);
    rig.rt.run_for(0.2, kFrame);
    EXPECT_FALSE(rig.attack().isAttacking) << "a zero multiplier is paced as 1";

    rig.attack().comboAnimations.clear();
    rig.attack().on_apply_damage(1);
    EXPECT_FLOAT_EQ(rig.scene.player_health->currentHealth, 100.0f);
}

TEST(ExtraCombo, EverySeventhCountedHitFiresTheSpecialCombo) {
    Rig rig(GameType::Useless);
    Extra_combo& extra = *rig.creep.extra;
    for (int i = 0; i < 6; ++i) rig.attack().on_apply_damage(1);
    rig.attack().on_apply_damage(2);
    EXPECT_EQ(extra.hit, 6) << "the special combo's own hits do not count";
    EXPECT_FALSE(rig.creep.animator->get_bool("EXTRA_COMBO"));
    rig.attack().on_apply_damage(1);
    EXPECT_EQ(extra.hit, 0);
    EXPECT_TRUE(rig.creep.animator->get_bool("EXTRA_COMBO"));
    rig.rt.run_frames(2, kFrame);
    EXPECT_EQ(rig.creep.animator->current_state(0).name(), "Kick2");
}

TEST(ComboAttack, TheShooterHitLowersPlayerHealthAndTheSliderUnlessItIsEmpty) {
    Rig rig(GameType::Prendak_3D_Shooting_Gun);
    rig.attack().punch_clip = make_audio_clip("Punch", 0.2f);
    rig.attack().audioSource = &rig.creep.root->add<AudioSource>();
    rig.creep.brain->target_Opponent = rig.scene.player;
    rig.attack().on_apply_damage(1);
    EXPECT_FLOAT_EQ(rig.scene.player_health->currentHealth, 80.0f);
    EXPECT_FLOAT_EQ(rig.scene.hud->currentHealth, 80.0f);
    EXPECT_EQ(rig.attack().audioSource->one_shot_count(), 1);
    EXPECT_TRUE(rig.numbers().empty());

    rig.scene.hud->currentHealth = 0.0f;
    rig.attack().on_apply_damage(1);
    EXPECT_FLOAT_EQ(rig.scene.player_health->currentHealth, 60.0f);
    EXPECT_FLOAT_EQ(rig.scene.hud->currentHealth, 0.0f);

    // Without a target the hit only sounds.
    rig.creep.brain->target_Opponent.reset();
    rig.attack().on_apply_damage(1);
    EXPECT_FLOAT_EQ(rig.scene.player_health->currentHealth, 60.0f);
    EXPECT_EQ(rig.attack().audioSource->one_shot_count(), 3);
}

// The hero-fight game: a fighter takes the damage on its health, fight bar and HUD slider with a
// number; a creep takes double on the extra combo, on its world bar too.
TEST(ComboAttack, TheHeroFightHitRoutesToFightersAndCreeps) {
    Rig rig(GameType::Velmora_Quillet);
    fixtures::Creep victim = rig.scene.spawn(Vec3{2.0f, 0.0f, 0.0f});
    rig.creep.brain->target_Opponent = victim.root;
    rig.attack().oAttackAnimationEvent(1);
    rig.attack().on_apply_damage(1);
    EXPECT_FLOAT_EQ(victim.health->currentHealth, 80.0f);
    EXPECT_FLOAT_EQ(victim.bar->currentHealth, 80.0f);
    rig.attack().oAttackAnimationEvent(2);
    rig.attack().on_apply_damage(2);
    EXPECT_FLOAT_EQ(victim.health->currentHealth, 40.0f);
    EXPECT_FLOAT_EQ(victim.bar->currentHealth, 40.0f);
    EXPECT_EQ(rig.numbers(), (std::vector<std::string>{"-20.0", "-40.0"}));
    const auto& last = DamageNumbers::of(rig.rt).spawns().back();
    EXPECT_EQ(last.position, victim.text_point->transform().position());
    ASSERT_FALSE(DamageNumbers::of(rig.rt).live().empty());
    EXPECT_FLOAT_EQ(DamageNumbers::of(rig.rt).live().back().scale().x, 0.35f);

    Object& hero = rig.rt.create_object("Hero");
    auto& fighter = hero.add<AI_Health>();
    fighter.currentHealth = 100.0f;
    fighter.float_text_point = &hero;
    auto& pvp = rig.rt.create_object("FightBar").add<PVP_2D_Health_Bar>();
    pvp.currentHealth = 100.0f;
    fighter.pVP_2D_Health_Bar = &pvp;
    fighter.health_UI_Bar_2D_ui_Slider_Manager = rig.scene.hud;
    rig.scene.hud->currentHealth = 0.0f;
    rig.creep.brain->target_Opponent = &hero;
    rig.attack().oAttackAnimationEvent(2);
    rig.attack().on_apply_damage(2);
    EXPECT_FLOAT_EQ(fighter.currentHealth, 80.0f) << "a fighter takes the plain damage";
    EXPECT_FLOAT_EQ(pvp.currentHealth, 80.0f);
    EXPECT_FLOAT_EQ(rig.scene.hud->currentHealth, 0.0f);
    EXPECT_EQ(rig.numbers().back(), "-20.0");
}

TEST(ComboAttack, OtherGamesDealNoDamage) {
    for (GameType type : {GameType::Harvoc_Fight, GameType::Velmora_Dustrel, GameType::Useless}) {
        Rig rig(type);
        fixtures::Creep victim = rig.scene.spawn(Vec3{2.0f, 0.0f, 0.0f});
        rig.creep.brain->target_Opponent = victim.root;
        rig.attack().on_apply_damage(1);
        EXPECT_FLOAT_EQ(victim.health->currentHealth, 100.0f);
    }
}

TEST(ComboAttack, StopsOnlyWhenTheBrainHasNoOpponent) {
    Rig rig(GameType::Useless);
    rig.creep.animator->set_enabled(false);
    rig.attack_for(0.2);
    rig.creep.brain->no_opponent = false;
    rig.attack().stop_attack();
    EXPECT_TRUE(rig.attack().isAttacking);
    rig.creep.brain->no_opponent = true;
    rig.attack().stop_attack();
    EXPECT_FALSE(rig.attack().isAttacking);
    EXPECT_FLOAT_EQ(rig.attack().timer, 0.0f);
}

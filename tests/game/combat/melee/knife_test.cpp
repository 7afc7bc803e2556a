// The first-person knife, the chasers' knock-back and the hands' animator: one hit per enemy
// per swing, the label and limb gate, the armour that stands its ground, the push and the
// squash-shake, and the hands' smoothed speed.

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/custom_melee_ai_1.h"
#include "game/combat/ai/custom_melee_ai_2.h"
#include "game/combat/ai/knockback_effect.h"
#include "game/combat/melee/knife_trigger_fps.h"
#include "game/combat/spawn/contact_point_detector.h"
#include "game/combat/spawn/label.h"
#include "game/core/audio/audio_manager.h"
#include "game/player/controller/hands_controller.h"
#include "game/player/controller/player_controller.h"
#include "tests/fixtures/chaser_scene.h"

using namespace engine;
using chaser_scene::Brain;
using chaser_scene::Chaser;
using chaser_scene::Fight;
using feedback_scene::kFrame;

namespace {

// A fight with a chaser 5 m away (out of its reach, facing +z), the audio manager and a knife: a
// kinematic trigger sphere that the test moves onto the chaser's limbs.
struct Stab {
    // The chaser and the knife's parts are in place before the single step at the end, so each
    // test starts from a scene that has already run one frame. fight is built in the initialiser
    // list and needs rt to exist by then.
    explicit Stab(Brain brain = Brain::First) : fight(rt) {
        chaser_scene::build_mesh(rt);
        chaser = std::make_unique<Chaser>(rt, brain, Vec3{0.0f, 0.0f, 5.0f}, nullptr);
        rt.begin_batch();
        rt.create_object("Audio").add<AudioManager>();
        knife_object = &rt.create_object("Knife");
        // The resting place is 10 m from the chaser at z 5, so the blade touches nothing between
        // swings.
        knife_object->transform().set_position(Vec3{0.0f, 1.0f, -5.0f});
        auto& blade = knife_object->add<SphereCollider>();
        blade.set_trigger(true);
        // Wide enough to meet several limbs at once: from the chest, the limbs added at x 0.3 or
        // 0.3 higher lie well inside this radius.
        blade.set_radius(0.6f);
        // Kinematic, because the test moves the blade through its transform and physics must not
        // push or drop it.
        knife_object->add<RigidBody>().set_kinematic(true);
        audio = &knife_object->add<AudioSource>();
        knife = &knife_object->add<Knife_Trigger_FPS>();
        knife->enemyLayer = chaser_scene::kEnemyMask;
        knife->audioSource = audio;
        knife->knife_hit_clip = make_audio_clip("knife_hit", 0.3f);
        rt.end_batch();
        rt.step(kFrame);
    }

    // A limb of the chaser at a local offset, on the enemy layer with a contact detector.
    Object& limb(const std::string& name, const Vec3& local, bool detector = true) {
        Object& o = rt.create_object(name, chaser->root);
        o.set_layer(chaser_scene::kEnemyLayer);
        o.transform().set_local_position(local);
        o.add<SphereCollider>().set_radius(0.2f);
        // The knife passes over a limb that has no detector, so leaving it out makes a limb that
        // cannot be hurt.
        if (detector) o.add<ContactPointDetector>();
        return o;
    }

    // One swing: the window opens over the chaser's chest, stays a few frames, and closes.
    void swing() {
        // The list holds the enemies already hurt in this swing. Without clearing it, a second
        // swing would pass through the same chaser without effect.
        knife->Reset_damagedignore_list();
        knife->EnableTrigger();
        // The position is read at every swing, since a hit pushes the chaser back and a fixed
        // point would miss it the next time.
        knife_object->transform().set_position(chaser->root->transform().position() + Vec3{0.0f, 1.0f, 0.0f});
        // Several frames of overlap also test the one-hit rule, as the blade stays in contact
        // after the first hit.
        rt.run_frames(4, kFrame);
        knife->DisableTrigger();
        knife_object->transform().set_position(Vec3{0.0f, 1.0f, -5.0f});
        // Lets the contact end before the next swing, which then begins with a new one.
        rt.run_frames(2, kFrame);
    }

    float health() const { return chaser->health->currentHealth; }

    // Declaration order matters: fight is constructed from rt, and the chaser, declared last of
    // the three, is destroyed before both.
    Runtime rt;
    Fight fight;
    std::unique_ptr<Chaser> chaser;
    Object* knife_object = nullptr;
    Knife_Trigger_FPS* knife = nullptr;
    AudioSource* audio = nullptr;
};

}  // namespace

// The blade meets the chaser's own body, the arm and the head, yet takes 30 once: 100 to 70, then
// 40. Counting each limb would leave 10 after the first swing.
TEST(Knife, OneSwingThroughThreeLimbsHurtsTheEnemyOnceAndTheNextSwingAgain) {
    Stab s;
    s.limb("Arm", Vec3{0.3f, 1.0f, 0.0f});
    s.limb("Head", Vec3{0.0f, 1.3f, 0.0f});
    // An empty setup function is enough, as the test looks the splash up by name and checks only
    // where it hangs.
    s.knife->bloodVFXPrefab = {"Blood", [](Object&) {}};
    EXPECT_FALSE(s.knife->weaponCollider->enabled()) << "the blade is off outside the window";
    // Puts the blade in the chest without EnableTrigger(), so only the closed window can be what
    // prevents the damage.
    s.knife_object->transform().set_position(s.chaser->root->transform().position() + Vec3{0.0f, 1.0f, 0.0f});
    s.rt.run_frames(4, kFrame);
    EXPECT_FLOAT_EQ(s.health(), 100.0f) << "a blade outside its window passes through";

    s.swing();
    EXPECT_FLOAT_EQ(s.health(), 70.0f);
    EXPECT_EQ(s.knife->damagedEnemies.size(), 1u);
    EXPECT_TRUE(s.audio->is_playing());
    // The pitch varies from hit to hit, so the test checks its range and not one value.
    EXPECT_GE(s.audio->pitch(), 0.95f);
    EXPECT_LE(s.audio->pitch(), 1.05f);
    EXPECT_FLOAT_EQ(s.chaser->first->current_Combo_Hits_Taken_count, 1.0f)
        << "the hit counts toward the armour";
    Object* blood = s.rt.find_object("Blood");
    ASSERT_NE(blood, nullptr);
    // The limb that is touched first is not fixed, so the test climbs from the splash's parent to
    // the root and compares that with the chaser.
    EXPECT_EQ(blood->parent()->root().name(), s.chaser->root->name()) << "the splash sticks to the hit limb";

    s.swing();
    EXPECT_FLOAT_EQ(s.health(), 40.0f);
}

TEST(Knife, IgnoresWhatIsNotALabelledEnemyLimb) {
    struct Case {
        const char* what;
        const char* label;  // nullptr: no label
        bool enemy_layer;
        bool detector;
    };
    // Each case breaks one condition and keeps the others, so a wrong hit points to the check that
    // failed.
    for (const Case c : {Case{"another label", "Soldier", true, true}, Case{"no label", nullptr, true, true},
                         Case{"off the enemy layer", "Injured_hazmat_suit", false, true},
                         Case{"no contact detector", "Injured_hazmat_suit", true, false}}) {
        SCOPED_TRACE(c.what);
        Stab s;
        Object& root = *s.chaser->root;
        if (c.label) {
            // The label sits on the chaser's root, while the layer and the contact detector belong
            // to the limb that is struck. The knife therefore has to climb from the limb to find
            // the label.
            root.get<Label>()->lable = c.label;
        } else {
            s.rt.destroy(*root.get<Label>());
        }
        Object& body = *s.chaser->body;
        if (!c.enemy_layer) body.set_layer(0);
        if (!c.detector) s.rt.destroy(*body.get<ContactPointDetector>());
        // Gives the destroyed components a frame to go before the blade arrives.
        s.rt.step(kFrame);
        s.swing();
        EXPECT_FLOAT_EQ(s.health(), 100.0f);
        // A refused limb must leave no trace: the enemy is not listed as hurt and no sound plays.
        EXPECT_TRUE(s.knife->damagedEnemies.empty());
        EXPECT_FALSE(s.audio->is_playing());
    }
}

TEST(Knockback, PushesTheChaserBackOneUnitSquashesItAndPlaysHitBack) {
    Stab s;
    Object& root = *s.chaser->root;
    // Taken before the swing, because the push begins while the swing's own frames are still
    // running.
    const Vec3 start = root.transform().position();
    s.swing();
    EXPECT_TRUE(s.chaser->animator->current_state().is_name("HIT_BACK"));
    EXPECT_NE(root.transform().local_scale(), Vec3{1.0f}) << "squashed while it shakes";
    // Long enough for the push and the shake to finish, so the final position and scale can be
    // compared.
    s.rt.run_for(0.6, kFrame);
    const Vec3 end = root.transform().position();
    // The chaser faces +z, so back means toward -z: from z 5 to about z 4.
    EXPECT_NEAR(end.z, start.z - 1.0f, 0.05f) << "pushed back against its facing (+z)";
    EXPECT_NEAR(end.x, start.x, 0.05f);
    EXPECT_FALSE(s.chaser->agent->stopped());
    // The agent keeps a position of its own. If it stayed behind, it would go on from a place
    // where the body no longer is.
    EXPECT_NEAR(maths::distance(s.chaser->agent->position(), end), 0.0f, 0.1f) << "the agent lands there too";
    const Vec3 scale = root.transform().local_scale();
    EXPECT_NEAR(scale.x, 1.0f, 1e-4f);
    EXPECT_NEAR(scale.y, 1.0f, 1e-4f);
    EXPECT_NEAR(scale.z, 1.0f, 1e-4f);
}

TEST(Knockback, AnArmouredChaserTakesTheDamageAndTheSoundButStandsItsGround) {
    for (const Brain brain : {Brain::First, Brain::Second}) {
        Stab s(brain);
        // The chaser carries either the first or the second brain, so each pointer is tested
        // before use.
        if (s.chaser->first) s.chaser->first->hyperarmor = true;
        if (s.chaser->second) s.chaser->second->hyperarmor = true;
        Object& root = *s.chaser->root;
        const Vec3 start = root.transform().position();
        s.swing();
        EXPECT_FLOAT_EQ(s.health(), 70.0f);
        EXPECT_TRUE(s.audio->is_playing());
        EXPECT_FALSE(s.chaser->animator->current_state().is_name("HIT_BACK"));
        EXPECT_EQ(root.transform().local_scale(), Vec3{1.0f});
        // The same wait as in the push test, so a push that merely started late would show as
        // well.
        s.rt.run_for(0.6, kFrame);
        // The limit is far below the 1 unit of a real push.
        EXPECT_LT(maths::distance(root.transform().position(), start), 0.05f);
    }
}

TEST(Knockback, NeedsAnActiveAgentToPush) {
    Stab s;
    Object& root = *s.chaser->root;
    s.chaser->agent->set_enabled(false);
    const Vec3 start = root.transform().position();
    // Called directly, without a swing, so that the disabled agent is the only thing that can stop
    // the push. With nothing to move the chaser, its position must match exactly.
    s.chaser->knockback->apply_hit_back();
    s.rt.run_for(0.6, kFrame);
    EXPECT_EQ(root.transform().position(), start);
}

TEST(Hands, SpeedClosesOnThePlayersNormalisedSpeedExponentiallyAndTheAttackFlagToggles) {
    Runtime rt;
    Fight fight(rt);
    PlayerController& mover = *fight.fp.rig.controller;
    mover.set_enabled(false);  // holds the speed the test sets
    // Running at full forward input gives a normalised speed of 1, so the gap to close from rest
    // is exactly 1.
    mover.isRunning = true;
    mover.inputMovement = {0.0f, 1.0f};
    ASSERT_FLOAT_EQ(mover.GetNormalizedSpeed(), 1.0f);

    // The hands write these two parameters by name, so the controller must define both.
    auto controller = std::make_shared<AnimatorController>("Hands");
    controller->add_float("SPEED");
    controller->add_bool("ATTACK");
    controller->add_state("Idle");
    rt.begin_batch();
    Object& arms = rt.create_object("Hands");
    auto& animator = arms.add<Animator>(controller);
    auto& hands = arms.add<Hands_Controller>();
    hands.hands_animator = &animator;
    rt.end_batch();

    // The speed closes 5 times the gap per second. The first frame gives 0 + 1 x 0.0833 = 0.0833,
    // the second 0.0833 + 0.9167 x 0.0833 = 0.1597. A constant rate would give 0.1667 instead.
    const float share = 5.0f / 60.0f;  // of the gap, per 60 Hz frame
    // The step is written out as 1/60 because the expected share holds only for that length.
    rt.step(1.0 / 60.0);
    EXPECT_NEAR(hands.currentSpeed, share, 1e-5f);
    rt.step(1.0 / 60.0);
    EXPECT_NEAR(hands.currentSpeed, share + (1.0f - share) * share, 1e-5f);
    EXPECT_FLOAT_EQ(animator.get_float("SPEED"), hands.currentSpeed);

    hands.attack();
    EXPECT_TRUE(animator.get_bool("ATTACK"));
    // The flag is cleared by this separate call; attack() alone leaves it set.
    hands.reset_attack();
    EXPECT_FALSE(animator.get_bool("ATTACK"));
}

// The view cone, the freeze debuff and the AI footsteps.

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/media/audio_source.h"
#include "engine/media/audio_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "game/combat/ai/ai_foot_steep.h"
#include "game/combat/ai/field_of_view.h"
#include "game/combat/ai/frozen_debuff.h"
#include "tests/fixtures/creep_scene.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 50.0;
constexpr int kTargetLayer = 3;
constexpr int kObstacleLayer = 4;

// A cone at the origin looking along +z, and a target sphere it may see.
struct Cone {
    Runtime rt;
    FieldOfView* view = nullptr;
    Object* target = nullptr;
    int raised = 0;
    Connection counting;

    Cone() {
        rt.begin_batch();
        view = &rt.create_object("Eyes").add<FieldOfView>();
        view->viewRadius = 10.0f;
        view->viewAngle = 90.0f;
        view->targetMask = 1u << kTargetLayer;
        view->obstacleMask = 1u << kObstacleLayer;
        target = &rt.create_object("Target");
        target->set_layer(kTargetLayer);
        target->add<SphereCollider>().set_radius(0.5f);
        target->transform().set_position(Vec3{0.0f, 0.0f, 5.0f});
        rt.end_batch();
        counting = view->OnTargetStatusChanged.connect([this] { ++raised; });
    }
    void wall_at(float z) {
        Object& w = rt.create_object("Wall");
        w.set_layer(kObstacleLayer);
        w.add<BoxCollider>().set_size(Vec3{4.0f, 4.0f, 0.2f});
        w.transform().set_position(Vec3{0.0f, 0.0f, z});
    }
};

}  // namespace

// A scan every 0.2 s of game time; the event on each flip, both ways.
TEST(ViewCone, ScansEveryFifthOfASecondAndRaisesOnBothFlips) {
    Cone c;
    c.rt.run_frames(9, kFrame);
    EXPECT_FALSE(c.view->find_target());
    c.rt.run_frames(1, kFrame);
    EXPECT_TRUE(c.view->find_target());
    EXPECT_TRUE(c.view->see_target);
    ASSERT_EQ(c.view->visibleTargets.size(), 1u);
    EXPECT_EQ(c.view->visibleTargets[0].get(), c.target);
    EXPECT_EQ(c.raised, 1);
    c.rt.run_for(1.0, kFrame);
    EXPECT_EQ(c.raised, 1) << "no event while nothing changes";
    c.target->transform().set_position(Vec3{0.0f, 0.0f, 30.0f});
    c.rt.run_for(0.21, kFrame);
    EXPECT_FALSE(c.view->find_target());
    EXPECT_EQ(c.raised, 2);
}

// Strictly below half the view angle; behind a wall on the obstacle layer only the hit point.
TEST(ViewCone, SeesStrictlyInsideHalfItsAngleAndNotThroughWalls) {
    Cone c;
    c.target->transform().set_position(Vec3{5.0f, 0.0f, 5.0f});
    const float angle = maths::angle(maths::kForward, maths::normalize_safe(Vec3{5.0f, 0.0f, 5.0f}));
    c.view->viewAngle = angle * 2.0f;
    c.view->FindVisibleTargets();
    EXPECT_TRUE(c.view->visibleTargets.empty());
    c.view->viewAngle = angle * 2.0f + 0.01f;
    c.view->FindVisibleTargets();
    EXPECT_EQ(c.view->visibleTargets.size(), 1u);

    c.target->transform().set_position(Vec3{0.0f, 0.0f, 5.0f});
    c.wall_at(2.5f);
    c.view->FindVisibleTargets();
    EXPECT_TRUE(c.view->visibleTargets.empty());
    ASSERT_EQ(c.view->obstacleHits.size(), 1u);
    EXPECT_NEAR(c.view->obstacleHits[0].z, 2.4f, 1e-3f);
    EXPECT_FALSE(c.view->find_target());
}

TEST(ViewCone, LooksBackwardsWhenAskedTo) {
    Cone c;
    c.target->transform().set_position(Vec3{0.0f, 0.0f, -5.0f});
    c.view->FindVisibleTargets();
    EXPECT_TRUE(c.view->visibleTargets.empty());
    c.view->opposite_direction = true;
    c.view->FindVisibleTargets();
    EXPECT_EQ(c.view->visibleTargets.size(), 1u);
}

TEST(ViewCone, DirFromAngleAddsTheYawUnlessGlobal) {
    Cone c;
    c.view->transform().set_rotation(maths::euler(0.0f, 90.0f, 0.0f));
    const Vec3 local = c.view->DirFromAngle(0.0f, false);
    EXPECT_NEAR(local.x, 1.0f, 1e-5f);
    EXPECT_NEAR(local.z, 0.0f, 1e-5f);
    const Vec3 global = c.view->DirFromAngle(0.0f, true);
    EXPECT_NEAR(global.z, 1.0f, 1e-5f);
}

// The scan belongs to the enabled cone: switched off it stops, and a creep coming back from the
// pool (deactivated, then active again) looks again.
TEST(ViewCone, ScansAgainAfterItsObjectComesBack) {
    Cone c;
    c.rt.run_for(0.3, kFrame);
    ASSERT_TRUE(c.view->find_target());
    c.view->set_enabled(false);
    c.target->transform().set_position(Vec3{0.0f, 0.0f, 30.0f});
    c.rt.run_for(0.5, kFrame);
    EXPECT_TRUE(c.view->find_target()) << "a disabled cone does not scan";

    c.view->object().set_active(false);
    c.view->set_enabled(true);
    c.rt.run_for(0.5, kFrame);
    c.view->object().set_active(true);
    c.rt.run_for(0.25, kFrame);
    EXPECT_FALSE(c.view->find_target());
}

namespace {

struct Freeze {
    Runtime rt;
    Animator* animator = nullptr;
    Frozen_Debuff* debuff = nullptr;

    Freeze() {
        Object& o = rt.create_object("Creep");
        animator = &o.add<Animator>(fixtures::melee_controller());
        rt.begin_batch();
        debuff = &o.add<Frozen_Debuff>();
        debuff->animator = animator;
        rt.end_batch();
        rt.step(kFrame);
    }
};

}  // namespace

// Each stack takes its share and wears off 4 s after its own hit.
TEST(FreezeDebuff, StacksMultiplyAndWearOffOneByOne) {
    Freeze f;
    f.debuff->ApplyDebuff();
    EXPECT_FLOAT_EQ(f.animator->speed(), 0.8f);
    f.rt.run_for(1.0, kFrame);
    f.debuff->ApplyDebuff();
    EXPECT_FLOAT_EQ(f.animator->speed(), 0.64f);
    f.rt.run_for(3.1, kFrame);
    EXPECT_EQ(f.debuff->debuffCount, 1);
    EXPECT_FLOAT_EQ(f.animator->speed(), 0.8f);
    // A new amount applies to the stacks still on.
    f.debuff->debuffAmount = 0.5f;
    f.rt.run_for(1.0, kFrame);
    EXPECT_EQ(f.debuff->debuffCount, 0);
    EXPECT_FLOAT_EQ(f.animator->speed(), 1.0f);
    f.debuff->ApplyDebuff();
    EXPECT_FLOAT_EQ(f.animator->speed(), 0.5f);
}

// A creep that went back to the pool frozen comes out at full speed with no stacks left over.
TEST(FreezeDebuff, AReusedCreepStartsUnfrozen) {
    Freeze f;
    f.debuff->ApplyDebuff();
    f.debuff->ApplyDebuff();
    f.debuff->object().set_active(false);
    f.rt.run_for(5.0, kFrame);
    f.debuff->object().set_active(true);
    EXPECT_EQ(f.debuff->debuffCount, 0);
    EXPECT_FLOAT_EQ(f.animator->speed(), 1.0f);
}

TEST(FreezeDebuff, TestKeyMAppliesAStack) {
    Freeze f;
    InputState::of(f.rt).feed().tap(Key::M);
    f.rt.step(kFrame);
    EXPECT_EQ(f.debuff->debuffCount, 1);
}

// A footstep only while walking: "SPEED" 0.1 and up; a random clip at a random pitch.
TEST(AiFootsteps, PlayOnlyWhileWalking) {
    Runtime rt;
    Object& o = rt.create_object("Creep");
    auto& animator = o.add<Animator>(fixtures::melee_controller());
    auto& source = o.add<AudioSource>();
    rt.begin_batch();
    auto& steps = o.add<AI_Foot_Steep>();
    steps.animator = &animator;
    rt.end_batch();
    rt.step(kFrame);
    ASSERT_EQ(steps.audioSource.get(), &source);

    steps.PlayFootstepSound();
    EXPECT_EQ(source.one_shot_count(), 0) << "no clips";
    steps.footstepSounds = {make_audio_clip("Step1", 0.2f), make_audio_clip("Step2", 0.2f)};
    animator.set_float("SPEED", 0.05f);
    steps.PlayFootstepSound();
    EXPECT_EQ(source.one_shot_count(), 0);
    animator.set_float("SPEED", 0.1f);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(steps.call_method("PlayFootstepSound"));
        EXPECT_GE(source.pitch(), 0.9f);
        EXPECT_LE(source.pitch(), 1.1f);
    }
    EXPECT_EQ(source.one_shot_count(), 20);
    AudioSystem& audio = rt.system<AudioSystem>();
    EXPECT_GT(audio.play_count("Step1"), 0u);
    EXPECT_GT(audio.play_count("Step2"), 0u);
}

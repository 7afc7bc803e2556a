#include "game/core/util/camera_shake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/clip_animation.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/media/camera.h"
#include "game/flow/player_health.h"
#include "game/player/camera/camera_shake_presets.h"
#include "game/player/camera/camera_shaker.h"
#include "game/player/controller/health_manager.h"
#include "game/player/controller/player_controller.h"
#include "tests/fixtures/player_scene.h"

using namespace engine;
using Brask::Player::CameraShaker;

namespace {

// A power of two, so sums of frames are exact in binary: 16 frames are precisely 0.25 s, and fade
// arithmetic carries no rounding drift.
constexpr double kFrame = 1.0 / 64.0;

// False for NaN as well as for both infinities, which is what a division by a zero fade time would
// produce.
bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The Runtime owns the object, so the returned reference is good only while rt lives and the
// object is not destroyed. The object's name matters: it is the key the shaker is registered
// under.
CameraShaker& shaker_on(Runtime& rt, const std::string& name) {
    Object& cam = rt.create_object(name);
    return cam.add<CameraShaker>();
}

}  // namespace

// A frame advances the fade twice by 1/64 s. With a 0.5 s fade, each advance takes (1/64) / 0.5 =
// 1/32 off the strength, so the shake is silent after 16 frames, or 0.25 s.
TEST(CameraShake, FadesRunAtTwiceTheNominalRateAndFadedShakesAreDropped) {
    Runtime rt;
    CameraShaker& shaker = shaker_on(rt, "cam");
    rt.step(kFrame);
    auto shake = shaker.ShakeOnce(1.0f, 1.0f, 0.0f, 0.5f);  // nominally 0.5 s to fade out
    ASSERT_EQ(shake->CurrentState(), CameraShakeState::FadingOut);

    rt.run_frames(4, kFrame);
    EXPECT_FLOAT_EQ(shake->NormalizedFadeTime(), 1.0f - 8.0f / 32.0f) << "two advances of 1/32 a frame";
    // 4 + 12 = 16 frames make 32 advances of 1/32, which brings the strength from 1 down to
    // exactly 0.
    rt.run_frames(12, kFrame);
    EXPECT_LE(shake->NormalizedFadeTime(), 0.0f);
    EXPECT_TRUE(shaker.IsShaking()) << "dropped on the frame after it went quiet";
    // Removal looks at the state an instance has when the frame begins, so a shake that reaches
    // zero during a frame stays in the list until the next one.
    rt.step(kFrame);
    EXPECT_FALSE(shaker.IsShaking());
    EXPECT_EQ(shake->CurrentState(), CameraShakeState::Inactive);
}

// At the doubled rate a 0.25 s fade lasts 8 frames, where the nominal rate would need 16. Waiting
// 10 frames therefore tells the two rates apart, and on the way out it also leaves room for the
// extra frame that removes the instance.
TEST(CameraShake, FadeInSustainAndFadeOutOfAHeldShake) {
    Runtime rt;
    CameraShaker& shaker = shaker_on(rt, "cam");
    rt.step(kFrame);
    auto held = shaker.StartShake(1.0f, 2.0f, 0.25f);
    EXPECT_EQ(held->CurrentState(), CameraShakeState::FadingIn);
    rt.run_frames(10, kFrame);
    EXPECT_EQ(held->CurrentState(), CameraShakeState::Sustained) << "a held shake stays at full strength";
    // Nearly half a second more with no fade-out requested: a held shake has no timeout and ends
    // only through StartFadeOut.
    rt.run_frames(30, kFrame);
    EXPECT_TRUE(shaker.IsShaking());
    held->StartFadeOut(0.25f);
    EXPECT_EQ(held->CurrentState(), CameraShakeState::FadingOut);
    rt.run_frames(10, kFrame);
    EXPECT_FALSE(shaker.IsShaking());
}

// A fade-out time of 0 (the scene default of durationTime) ends the shake at once instead of
// dividing by zero.
TEST(CameraShake, ZeroFadeOutEndsAtOnceAndNeverPutsANonFinitePose) {
    Runtime rt;
    CameraShaker& shaker = shaker_on(rt, "cam");
    shaker.magnitude = 2.0f;
    shaker.roughness = 4.0f;
    // A rest offset that differs from the origin, so the last pose check proves a return to this
    // offset and not merely to zero.
    shaker.ResetPositionOffset = {0.0f, 1.5f, 0.0f};
    rt.step(kFrame);
    // Without arguments the shake is built from the shaker's own fields, here the magnitude and
    // roughness set above and a fade-out time of 0.
    auto shake = shaker.Shake();
    rt.step(kFrame);
    EXPECT_TRUE(finite(shaker.transform().local_position()));
    EXPECT_TRUE(finite(shaker.transform().local_euler_angles()));
    EXPECT_TRUE(std::isfinite(shake->tick));
    EXPECT_FLOAT_EQ(shake->NormalizedFadeTime(), 0.0f);
    // The instance went quiet in the previous frame. This one removes it and, with no shakes left,
    // puts the camera exactly on its rest offset.
    rt.step(kFrame);
    EXPECT_FALSE(shaker.IsShaking());
    EXPECT_EQ(shaker.transform().local_position(), Vec3(0.0f, 1.5f, 0.0f));

    auto held = shaker.StartShake(1.0f, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(held->NormalizedFadeTime(), 1.0f) << "no fade-in time: full at once";
    // With no time to fade over, the state skips FadingOut and is Inactive straight away, before
    // any frame has run.
    held->StartFadeOut(0.0f);
    EXPECT_EQ(held->CurrentState(), CameraShakeState::Inactive);
}

// The same two shakes run together on one shaker and separately on two others; the combined
// offsets must equal the sum of the separate ones. An already dead instance at the front of the
// list checks that removing an entry doesn't make the loop skip its neighbour, which would leave
// that shake one frame behind.
TEST(CameraShake, OverlappingShakesAddUpAndRemovalStillVisitsTheNext) {
    Runtime rt;
    CameraShaker& both = shaker_on(rt, "both");
    CameraShaker& only_a = shaker_on(rt, "only_a");
    CameraShaker& only_b = shaker_on(rt, "only_b");
    rt.step(kFrame);
    auto a = CameraShakePresets::Bump();
    auto b = CameraShakePresets::Explosion();
    // Faded out before the frame: removed while the two after it are still advanced.
    auto quiet = std::make_shared<CameraShakeInstance>(1.0f, 1.0f);
    quiet->StartFadeOut(0.0f);
    both.Shake(quiet);
    both.Shake(a);
    both.Shake(b);
    // Copies, because an instance carries its own tick and fade state. Sharing one between two
    // shakers would advance it twice as often, while a copy starts from identical state and stays
    // in step.
    only_a.Shake(std::make_shared<CameraShakeInstance>(*a));
    only_b.Shake(std::make_shared<CameraShakeInstance>(*b));

    for (int i = 0; i < 5; ++i) {
        rt.step(kFrame);
        const Vec3 sum = only_a.posAddShake + only_b.posAddShake;
        EXPECT_NEAR(both.posAddShake.x, sum.x, 1e-5f);
        EXPECT_NEAR(both.posAddShake.y, sum.y, 1e-5f);
        EXPECT_NEAR(both.posAddShake.z, sum.z, 1e-5f);
        const Vec3 rot = only_a.rotAddShake + only_b.rotAddShake;
        EXPECT_NEAR(both.rotAddShake.x, rot.x, 1e-4f);
        EXPECT_NEAR(both.rotAddShake.z, rot.z, 1e-4f);
    }
    EXPECT_EQ(both.ShakeInstances().size(), 2u) << "the faded one went, the two after it stayed";

    // With DeleteOnInactive off, an inactive instance stays in the list so that its holder can use
    // it again, but its tick must stand still meanwhile.
    auto kept = std::make_shared<CameraShakeInstance>(1.0f, 1.0f);
    kept->DeleteOnInactive = false;
    kept->StartFadeOut(0.0f);
    const float tick = kept->tick;
    only_a.Shake(kept);
    rt.run_frames(3, kFrame);
    EXPECT_EQ(only_a.ShakeInstances().back(), kept) << "kept, but not advanced";
    EXPECT_FLOAT_EQ(kept->tick, tick);
}

// The latest shaker under a name wins. A shaker that goes away must check that the entry is still
// its own before clearing it; otherwise destroying the replaced one would unregister the one in
// use.
TEST(CameraShake, RegistryByNameReplacesDuplicatesAndKeepsTheNewerEntry) {
    Runtime rt;
    CameraShaker& first = shaker_on(rt, "MainCam");
    EXPECT_EQ(CameraShaker::Instance(), &first);
    LogCapture log;
    CameraShaker& second = shaker_on(rt, "MainCam");
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "CameraShake MainCam is registered twice; the newer shaker replaces it"));
    EXPECT_EQ(CameraShaker::Instance(), &second);
    EXPECT_EQ(CameraShaker::GetInstance("MainCam"), &second);

    rt.destroy(first.object());
    rt.step(kFrame);
    EXPECT_EQ(CameraShaker::GetInstance("MainCam"), &second) << "the old shaker removes only its own entry";

    rt.destroy(second.object());
    rt.step(kFrame);
    // With the last shaker gone both lookups return null and leave an error in the log instead of
    // throwing.
    EXPECT_EQ(CameraShaker::Instance(), nullptr);
    EXPECT_EQ(CameraShaker::GetInstance("MainCam"), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "CameraShake MainCam not found!"));
}

TEST(CameraShake, HeadBobIsHeldWhileShakingAndComesBackAtRest) {
    Runtime rt;
    player_scene::floor(rt);
    player_scene::Options options;
    options.scripted_mover = true;
    player_scene::PlayerRig rig = player_scene::make_player(rt, options);
    Object& cam = rig.camera->object();
    auto& shaker = cam.add<CameraShaker>();
    // Rest is set to where the rig mounts the camera. Otherwise the shaker would pull the camera
    // to a different spot once the shake ends.
    shaker.ResetPositionOffset = cam.transform().local_position();
    rt.run_frames(3, kFrame);
    // Later checks read the clip player through the rig, so stop here unless the shaker has found
    // that same component.
    ASSERT_EQ(shaker.CamAnimations.get(), rig.camera_clips);

    shaker.ShakeOnce(2.0f, 3.0f, 0.0f, 0.5f);
    rt.run_frames(2, kFrame);  // the noise starts on a whole number, where it reads flat
    EXPECT_TRUE(rig.controller->shakeCamera);
    EXPECT_FALSE(rig.camera_clips->enabled());
    EXPECT_FALSE(rig.camera_clips->is_playing());
    EXPECT_NE(cam.transform().local_position(), shaker.ResetPositionOffset);

    // The 0.5 s fade really lasts 0.25 s, so this leaves ample time for the shake to be removed
    // and the clips to be switched on again.
    rt.run_for(0.5, kFrame);
    EXPECT_FALSE(rig.controller->shakeCamera);
    EXPECT_TRUE(rig.camera_clips->enabled());
    EXPECT_EQ(cam.transform().local_position(), shaker.ResetPositionOffset);
}

// Runs once per kind of health component. The Player_Health is handed to the shaker through its
// field, while nothing here links the HealthManager to it, so in that pass the shaker has to find
// it in the scene.
TEST(CameraShake, EitherDeadPlayerFreezesThePoseAndTheHeadBob) {
    for (bool first_person : {true, false}) {
        Runtime rt;
        Object& cam = rt.create_object("cam");
        auto& clips = cam.add<ClipAnimation>();
        clips.add_clip(AnimationClip("CameraIdle", 1.0f, true));
        Object& player = rt.create_object("player");
        Player_Health* shooter = nullptr;
        Brask::Player::HealthManager* fps = nullptr;
        if (first_person)
            fps = &player.add<Brask::Player::HealthManager>();
        else
            shooter = &player.add<Player_Health>();
        auto& shaker = cam.add<CameraShaker>();
        shaker.player_Health = shooter;
        rt.step(kFrame);
        // Held without a fade-out, so the pose would go on moving in the frames below if death did
        // not stop it.
        shaker.StartShake(1.0f, 5.0f, 0.0f);
        rt.run_frames(3, kFrame);
        const Vec3 frozen = cam.transform().local_position();

        if (fps) fps->isDead = true;
        if (shooter) shooter->isDead = true;
        // A shake requested after death still joins the list, which gives 2 with the held one, yet
        // neither of them moves the camera.
        shaker.ShakeOnce(3.0f, 3.0f, 0.0f, 1.0f);
        rt.run_frames(5, kFrame);
        EXPECT_EQ(cam.transform().local_position(), frozen) << first_person;
        EXPECT_FALSE(clips.enabled());
        EXPECT_EQ(shaker.ShakeInstances().size(), 2u) << "queued, never applied";
    }
}

TEST(CameraShake, TriggerShakeJittersWithinItsMagnitudeThenEasesBackToTheSameRest) {
    Runtime rt;
    Object& cam = rt.create_object("cam");
    cam.transform().set_local_position({1.0f, 2.0f, 3.0f});
    auto& jitter = cam.add<Camera_Shake>();
    const Vec3 rest{1.0f, 2.0f, 3.0f};
    rt.step(kFrame);

    jitter.TriggerShake();
    float furthest = 0.0f;
    // 19 frames are 0.297 s, just inside the 0.3 s. The position is read before each step, so the
    // final step's result is not sampled here.
    for (int i = 0; i < 19; ++i) {  // 0.3 s of jitter
        furthest = std::max(furthest, maths::distance(cam.transform().local_position(), rest));
        rt.step(kFrame);
    }
    EXPECT_GT(furthest, 0.0f);
    // The default reach is 0.2 units from rest; the extra 1e-5 only absorbs float rounding.
    EXPECT_LE(furthest, 0.2f + 1e-5f);

    jitter.TriggerShake(0.5f, 0.1f);  // a second trigger: the same rest, not the jittered spot
    rt.run_for(0.5, kFrame);
    EXPECT_LE(maths::distance(cam.transform().local_position(), rest), 0.1f + 1e-5f);
    // Time for the ease back to finish. The exact comparison below holds only if the coroutine
    // ends by landing on the rest position and not merely near it.
    rt.run_for(0.6, kFrame);
    EXPECT_EQ(cam.transform().local_position(), rest);
    EXPECT_FALSE(jitter.shakeCoroutine.running());
    EXPECT_EQ(jitter.initialPosition, rest);
}

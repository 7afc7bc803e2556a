// The player mover on small physics scenes with scripted input: walking and running on both
// device types, stances with the headroom rule, jumps and landings, slopes, pushes, ricochets.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "game/player/controller/player_controller.h"
#include "tests/fixtures/player_scene.h"

using namespace engine;
using namespace player_scene;

namespace {

InputFeed& feed(Runtime& rt) { return InputState::of(rt).feed(); }

[[maybe_unused]] float horizontal_speed(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

TEST(PlayerMover, IdleOnFlatGroundReadsNoSpeed) {
    Runtime rt;
    floor(rt);
    PlayerRig rig = make_player(rt);
    settle(rt, rig);
    ASSERT_TRUE(rig.controller->isGrounded);
    rt.run_frames(30);
    EXPECT_NEAR(rig.controller->velMagnitude, 0.0f, 0.05f);
    EXPECT_NEAR(rig.player->transform().position().y, kRestHeight, 0.02f);
}

TEST(PlayerMover, WalksForwardAtWalkSpeedOnDesktop) {
    Runtime rt;
    floor(rt);
    PlayerRig rig = make_player(rt);
    settle(rt, rig);
    feed(rt).press(Key::W);
    rt.run_frames(60);
    EXPECT_NEAR(rig.controller->velMagnitude, 3.0f, 0.1f);
    EXPECT_GT(rig.player->transform().position().z, 1.5f);
}

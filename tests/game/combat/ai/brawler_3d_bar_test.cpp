// A punch lowers the opponent's 3D bar exactly once, whichever of the punch and the fighter's
// health does it in the game at hand.

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/custom_slender_ai_attack_io_type_1.h"
#include "game/combat/ai/custom_slender_ai_io_type_1.h"
#include "game/combat/ai/health_bar_3d_space_manager.h"
#include "tests/fixtures/brawl_scene.h"

using namespace engine;

TEST(BrawlerBar, APunchLowersTheOpponentsBarOnceInEveryGame) {
    for (GameType type : {GameType::Velmora_Dustrel, GameType::Velmora_Quillet, GameType::Harvoc_Fight}) {
        SCOPED_TRACE(static_cast<int>(type));
        Runtime rt;
        fixtures::BrawlScene scene(rt, type);
        fixtures::Brawler self = scene.spawn(Vec3{0.0f}, 0);
        fixtures::Brawler other = scene.spawn(Vec3{0.0f, 0.0f, 3.0f}, 1);
        auto& bar = other.root->add<Health_Bar_3D_Space_Manager>();
        bar.aI_Health = other.health;
        other.health->init();
        // The fight games cache no bar in the health; their scenes bind it there themselves.
        other.health->health_Bar_3D_Space_Manager = &bar;
        bar.init_3d_health_bar();
        self.brain->on_off = true;
        rt.step(0.02);
        ASSERT_EQ(self.brain->closestOpponent.get(), other.root);

        self.attack->on_apply_damage();
        self.attack->on_apply_damage();
        EXPECT_FLOAT_EQ(other.health->currentHealth, 60.0f);
        EXPECT_FLOAT_EQ(bar.health, 60.0f);
        EXPECT_FALSE(bar.isdead);
    }
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/ai/pvp_2d_health_bar.h"
#include "game/combat/gun/ammo_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/transition_to_target_scene.h"
#include "game/progression/equipment/equipment_manager.h"
#include "game/progression/stats/stats_manager.h"
#include "tests/fixtures/gun_scene.h"
#include "tests/fixtures/transition_cover.h"

using namespace engine;

namespace {

// The shooter's managers as the gun tests build them, with nothing set up yet.
struct Chain : ::testing::Test {
    Runtime rt;
    fixtures::GunScene s{rt};
    bool ammo_ready() const { return s.ammo->ammo_Manager[0].inited; }
    // The equipment step sums the equipped weapon's rows (all 0) over whatever the list held.
    static void spoil(Equipment_Manager& equipment) {
        for (auto& entry : equipment.totall_equipment_stats_bonus) entry.value = 99;
    }
    static bool summed(const Equipment_Manager& equipment) {
        for (const auto& entry : equipment.totall_equipment_stats_bonus)
            if (entry.value != 0) return false;
        return true;
    }
    void raise_scene_loaded() { rt.scenes().scene_loaded.emit(Scene{"Level_2", 7, -1}, LoadMode::Single); }
};

TEST_F(Chain, TheShooterChainSetsUpEquipmentStatsAndAmmunition) {
    spoil(*s.equipment);
    s.game->init();
    EXPECT_TRUE(summed(*s.equipment));
    EXPECT_TRUE(ammo_ready());
    EXPECT_EQ(s.ammo_text->text(), "12/18");
}

TEST_F(Chain, OutsideTheShooterTheChainTouchesNoManager) {
    s.game->gameType = GameType::Harvoc_Fight;
    spoil(*s.equipment);
    s.game->init();
    EXPECT_FALSE(summed(*s.equipment));
    EXPECT_FALSE(ammo_ready());
}

TEST_F(Chain, AMissingManagerEndsTheChainWhereItIsNeededAndKeepsTheStepsBefore) {
    {
        SCOPED_TRACE("no stat table");
        Runtime runtime;
        fixtures::GunScene scene(runtime);
        runtime.destroy_now(scene.stats->object());
        spoil(*scene.equipment);
        EXPECT_THROW(scene.game->init(), MissingReferenceError);
        EXPECT_TRUE(summed(*scene.equipment)) << "the equipment step took effect";
    }
    {
        SCOPED_TRACE("no equipment");
        Runtime runtime;
        fixtures::GunScene scene(runtime);
        runtime.destroy_now(scene.equipment->object());
        try {
            scene.game->init();
            ADD_FAILURE() << "the chain needs the equipment";
        } catch (const MissingReferenceError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "The singleton reference to a Equipment_Manager does not found!");
        }
        EXPECT_FALSE(scene.ammo->ammo_Manager[0].inited) << "nothing after the failing step runs";
    }
}

TEST_F(Chain, EverySceneLoadRunsTheChainWhileTheManagerIsEnabled) {
    spoil(*s.equipment);
    raise_scene_loaded();
    EXPECT_TRUE(summed(*s.equipment));
    spoil(*s.equipment);
    s.game->set_enabled(false);
    raise_scene_loaded();
    EXPECT_FALSE(summed(*s.equipment));
    s.game->set_enabled(true);
    raise_scene_loaded();
    EXPECT_TRUE(summed(*s.equipment));
}

TEST(GameHooks, TheRoleQuestionAsksTheFirstActiveFighterOfThatRole) {
    Runtime rt;
    auto& game = rt.create_object("GameManager").add<GameManager>();
    EXPECT_FALSE(game.check_is_role_dead(Info_TAG::role::Enemy)) << "no fighter at all";
    auto fighter = [&](const char* name, Info_TAG::role role, bool dead, bool active) {
        Object& o = rt.create_object(name);
        o.add<Info_TAG>().roletype = role;
        o.add<AI_Health>().isDead = dead;
        o.set_active(active);
    };
    fighter("HiddenEnemy", Info_TAG::role::Enemy, true, false);
    fighter("Hero", Info_TAG::role::Player, false, true);
    fighter("FirstEnemy", Info_TAG::role::Enemy, false, true);
    fighter("SecondEnemy", Info_TAG::role::Enemy, true, true);
    EXPECT_FALSE(game.check_is_role_dead(Info_TAG::role::Enemy)) << "the first active enemy is alive";
    EXPECT_FALSE(game.check_is_role_dead(Info_TAG::role::Player));
    rt.find_object("FirstEnemy")->get<AI_Health>()->isDead = true;
    EXPECT_TRUE(game.check_is_role_dead(Info_TAG::role::Enemy));
}

TEST(GameHooks, EnteringALevelSetsUpTheFightBarsOnlyInTheFightGame) {
    for (GameType type :
         {GameType::Harvoc_Fight, GameType::Prendak_3D_Shooting_Gun, GameType::Velmora_Quillet}) {
        SCOPED_TRACE(static_cast<int>(type));
        Runtime rt;
        auto& game = rt.create_object("GameManager").add<GameManager>();
        game.gameType = type;
        rt.create_object("PlayerBar").add<PVP_2D_Health_Bar>();
        rt.create_object("EnemyBar").add<PVP_2D_Health_Bar>();
        LogCapture log;
        game.on_enter_level();
        EXPECT_EQ(log.count("Player health is null, using debug maxHealth instead"),
                  type == GameType::Harvoc_Fight ? 2u : 0u);
    }
}

TEST(GameHooks, TheEndOfLoadingStartsThePresetTransitionOrSaysItHasNone) {
    Runtime rt;
    rt.scenes().register_scene("Main_Menu", [](Runtime&) {});
    auto& game = rt.create_object("GameManager").add<GameManager>();
    LogCapture log;
    game.on_loading_end();
    EXPECT_TRUE(log.contains(LogLevel::Error, "Missing reference Transition_To_Target_Scene"));

    auto& transition = fixtures::add_transition(rt, "Main_Menu");
    game.on_loading_end();
    EXPECT_TRUE(transition.start_load_new_scene);
}

TEST(GameHooks, ACreatedManagerRunsItsChainAtOnceWhenToldTo) {
    Runtime rt;
    LogCapture log;
    rt.begin_batch();
    auto& game = rt.create_object("GameManager").add<GameManager>();
    game.gameType = GameType::Prendak_3D_Shooting_Gun;
    game.init_when_awake = true;
    rt.end_batch();
    EXPECT_TRUE(
        log.contains(LogLevel::Error, "The singleton reference to a Equipment_Manager does not found!"))
        << "the chain ran in the creation hook and reached the missing equipment";
}

}  // namespace

/*
 * Drives a boss spawner against the shared fight scene, whose pool hands out the "Ogre" objects
 * and whose points serve as spawn places. The spawner holds its own list and count of live bosses,
 * and these can differ from what is out of the pool: a reported death clears the entry but leaves
 * the object out. Spawning also decides whether the boss's brain starts awake, from the game type,
 * the running fight and the spawner's own switch.
 */
#include "game/combat/spawn/boss_spawner.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/spawn/fight.h"
#include "game/core/pool/object_pooler.h"
#include "tests/fixtures/farm_fight_scene.h"

using namespace engine;
using fixtures::FightScene;

namespace {

// The pool name has to match the scene's "Ogre" pool, and the scene's points are shared so that
// at_spawn_point can check where a boss lands.
Boss_Spawner& boss_spawner(FightScene& s) {
    auto& b = s.rt.create_object("Bosses").add<Boss_Spawner>();
    b.objectPoolerName = "Ogre";
    for (Object* p : s.points) b.spawnPoints.emplace_back(p);
    return b;
}

}  // namespace

TEST(BossSpawn, OneBossAtATimeUntilItIsReportedDeadOrAllAreReturned) {
    Runtime rt;
    FightScene s(rt, GameType::Velmora_Quillet);
    Boss_Spawner& b = boss_spawner(s);
    b.SpawnBoss();
    // The second call finds the place taken and does nothing, so count and pool both stay at one.
    b.SpawnBoss();
    ASSERT_EQ(b.currentSpawnCount, 1);
    ASSERT_EQ(s.out("Ogre").size(), 1u);
    Object* first = s.out("Ogre").front();
    EXPECT_TRUE(s.at_spawn_point(*first));

    b.BossDied(*first);
    EXPECT_EQ(b.currentSpawnCount, 0);
    EXPECT_TRUE(b.spawnedBosses.empty());
    b.SpawnBoss();
    EXPECT_EQ(s.out("Ogre").size(), 2u) << "the dead boss is not returned by its report";

    // Two ogres are out here, but the first left the list when its death was reported. Only the
    // second is returned, and first remains.
    b.disableAllBosses();
    EXPECT_EQ(b.currentSpawnCount, 0);
    EXPECT_EQ(s.out("Ogre").size(), 1u) << "only the listed boss goes back";
    EXPECT_EQ(s.out("Ogre").front(), first);
}

TEST(BossSpawn, WithoutSpawnPointsItWarnsAndSpawnsNothing) {
    Runtime rt;
    FightScene s(rt, GameType::Velmora_Quillet);
    Boss_Spawner& b = boss_spawner(s);
    b.spawnPoints.clear();
    LogCapture log;
    b.SpawnBoss();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "No spawn points assigned!"));
    EXPECT_EQ(b.currentSpawnCount, 0);
    EXPECT_TRUE(s.out("Ogre").empty());
}

TEST(BossSpawn, TheBossJoinsARunningFightOrWakesWhenAskedInTheHeroGameOnly) {
    struct Case {
        const char* name;
        GameType type;
        bool fight;
        bool fighting;
        bool enable;
        bool on;
    };
    // A running fight wakes the boss even with enable off, and enable alone is enough when there
    // is no fight switch. In the last row both are on and the game type still keeps the brain
    // asleep.
    for (const Case c : {Case{"fight under way", GameType::Velmora_Quillet, true, true, false, true},
                         Case{"fight not started", GameType::Velmora_Quillet, true, false, false, false},
                         Case{"asked, no fight switch", GameType::Velmora_Quillet, false, false, true, true},
                         Case{"other fighter game", GameType::Harvoc_Fight, true, true, true, false}}) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        FightScene s(rt, c.type, c.fight);
        // Only rows that build the scene with a fight switch set fighting, so s.fight is not
        // touched in the row without one.
        if (c.fighting) s.fight->is_on_fight = true;
        Boss_Spawner& b = boss_spawner(s);
        b.enable_ai_when_spawn = c.enable;
        b.SpawnBoss();
        ASSERT_EQ(s.out("Ogre").size(), 1u);
        EXPECT_EQ(s.out("Ogre").front()->get<Custom_Combo_AI_Type_1>()->on_off, c.on);
    }
}

TEST(BossSpawn, TheTestKeyXSpawnsTheBoss) {
    Runtime rt;
    FightScene s(rt, GameType::Velmora_Quillet);
    Boss_Spawner& b = boss_spawner(s);
    // The spawner gets a frame to start before the tap, then three more in which to notice it.
    rt.run_frames(1);
    InputState::of(rt).feed().tap(Key::X);
    rt.run_frames(3);
    EXPECT_EQ(b.currentSpawnCount, 1);
}

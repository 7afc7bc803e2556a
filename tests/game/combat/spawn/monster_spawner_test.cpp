/*
 * Drives the monster spawner through scenes built in a fresh Runtime, and checks what it leaves
 * behind: its counter, its list of spawned monsters and the copies still out of the pool. A spawn
 * attempt has to pass the limit, find a pool under the current tag and find a spawn point before a
 * copy is taken, counted and perhaps given a running brain. The loop tests advance game time in
 * small steps around that same attempt, and the field tests send monsters back or report them
 * dead. The last tests join the spawner to the farm, whose init has to run first because the
 * spawner copies its tag and limit from there.
 */
#include "game/combat/spawn/monster_spawner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/ui/button.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/spawn/fight.h"
#include "game/core/pool/object_pooler.h"
#include "game/progression/heroes/upgrade_and_envolution_manager.h"
#include "game/progression/wallet/coin_manager.h"
#include "tests/fixtures/farm_fight_scene.h"
#include "tests/fixtures/farm_panel.h"

using namespace engine;
using fixtures::FightScene;

namespace {

// Expects the brain on the object itself: a monster without that component gives no answer here,
// so this suits the fixture's Slime copies.
bool brain_on(const Object& o) { return o.get<Custom_Combo_AI_Type_1>()->on_off; }

}  // namespace

TEST(MonsterSpawn, AttemptsStopAtTheLimitAndEachSpawnStandsOnAPointWithItsPlaceCounted) {
    struct Case {
        const char* name;
        int32_t limit;
        int attempts;
        int32_t spawned;
    };
    // The expected count is the smallest of limit, attempts and copies in the pool. In the last
    // row the limit of 10 and the 6 attempts both allow more, but the fixture's pool holds 4
    // copies, so the fifth and sixth attempts find nothing to take.
    for (const Case c : {Case{"limit 0", 0, 3, 0}, Case{"limit 1", 1, 3, 1}, Case{"limit 3", 3, 5, 3},
                         Case{"pool runs dry", 10, 6, 4}}) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        FightScene s(rt, GameType::Harvoc_Fight);
        s.spawner->maxSpawnCount = c.limit;
        for (int i = 0; i < c.attempts; ++i) s.spawner->SpawnMonster();
        EXPECT_EQ(s.spawner->currentSpawnCount, c.spawned);
        // A fatal check, since the loop below would pass without testing anything if no monster
        // were out.
        ASSERT_EQ(s.spawner->spawnedEnemies.size(), static_cast<std::size_t>(c.spawned));
        const std::vector<Object*> out = s.out("Slime");
        ASSERT_EQ(out.size(), static_cast<std::size_t>(c.spawned));
        for (Object* monster : out) {
            EXPECT_TRUE(monster->active_in_hierarchy());
            EXPECT_TRUE(s.at_spawn_point(*monster));
        }
    }
}

TEST(MonsterSpawn, NoPointsOrNoPoolSpawnsNothingAndSaysNothing) {
    Runtime rt;
    FightScene s(rt, GameType::Harvoc_Fight);
    s.spawner->maxSpawnCount = 5;
    LogCapture log;
    // The two conditions are broken one at a time. The points are still there while the pool name
    // is wrong, and the tag is put back before the points are cleared, so each attempt fails for a
    // single reason.
    s.spawner->objectPoolerName = "NoSuchPool";
    s.spawner->SpawnMonster();
    s.spawner->objectPoolerName = "Slime";
    s.spawner->spawnPoints.clear();
    s.spawner->SpawnMonster();
    EXPECT_EQ(s.spawner->currentSpawnCount, 0);
    EXPECT_TRUE(s.spawner->spawnedEnemies.empty());
    EXPECT_TRUE(s.out("Slime").empty());
    EXPECT_TRUE(log.empty());
}

TEST(MonsterSpawn, PicksEveryPointOverManySpawns) {
    Runtime rt;
    // The pool is sized to the thirty attempts, so none of them is lost to an empty pool and the
    // points share thirty hits.
    FightScene s(rt, GameType::Harvoc_Fight, true, 30);
    s.spawner->maxSpawnCount = 30;
    for (int i = 0; i < 30; ++i) s.spawner->SpawnMonster();
    std::vector<int> hits(s.points.size(), 0);
    for (Object* monster : s.out("Slime"))
        for (std::size_t p = 0; p < s.points.size(); ++p)
            if (maths::distance(monster->transform().position(), s.points[p]->transform().position()) < 1e-4f)
                ++hits[p];
    // One hit per point is enough. How evenly the spawns are spread is left open.
    for (int h : hits) EXPECT_GT(h, 0);
}

TEST(MonsterSpawn, TheTakenCopyIsResetUnderItsTagByTheResetOnItselfOrItsFirstChild) {
    for (const bool on_child : {false, true}) {
        SCOPED_TRACE(on_child ? "on the first child" : "on the root");
        Runtime rt;
        // The last argument moves the reset component from the root to its first child. The
        // warning checked below begins with the name of the object that carries it, which tells
        // the two lookups apart.
        FightScene s(rt, GameType::Harvoc_Fight, true, 2, on_child);
        s.spawner->objectPoolerName = "Troll";
        LogCapture log;
        s.spawner->SpawnMonster();
        ASSERT_EQ(s.spawner->currentSpawnCount, 1);
        // The melee creep reset ran: this bare monster lacks the creep's health, and says so.
        EXPECT_TRUE(log.contains(LogLevel::Warning, std::string(on_child ? "Body" : "Troll") +
                                                        " has no AI_Health_Creep to reset."));
    }
}

TEST(MonsterSpawn, TheNewMonstersBrainIsSwitchedOnOnlyInTheFighterGamesWhenAsked) {
    struct Case {
        const char* name;
        GameType type;
        bool fight;
        bool enable;
        bool on;
    };
    // The flag alone is not enough: in the last two rows it is set and the brain still stays off,
    // because the game type is neither of the two fighter games. The third row shows that the hero
    // game needs no fight switch, unlike the fight game, which throws without one.
    for (const Case c :
         {Case{"fight game, asked", GameType::Harvoc_Fight, true, true, true},
          Case{"fight game, not asked", GameType::Harvoc_Fight, true, false, false},
          Case{"hero game without a fight switch", GameType::Velmora_Quillet, false, true, true},
          Case{"hero game, not asked", GameType::Velmora_Quillet, true, false, false},
          Case{"shooter", GameType::Prendak_3D_Shooting_Gun, true, true, false},
          Case{"one-scene game", GameType::Velmora_Dustrel, true, true, false}}) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        FightScene s(rt, c.type, c.fight);
        s.spawner->enable_ai_when_spawn = c.enable;
        s.spawner->SpawnMonster();
        ASSERT_EQ(s.out("Slime").size(), 1u);
        EXPECT_EQ(brain_on(*s.out("Slime").front()), c.on);
    }
}

TEST(MonsterSpawn, TheFightGameWithoutAFightSwitchReportsItAfterTheSpawnIsCounted) {
    Runtime rt;
    FightScene s(rt, GameType::Harvoc_Fight, false);
    s.spawner->enable_ai_when_spawn = true;
    // The throw comes from the brain step, after the copy was taken and counted. A caller that
    // catches it therefore has a monster standing on the field that uses up one place, with its
    // brain off.
    EXPECT_THROW(s.spawner->SpawnMonster(), MissingReferenceError);
    EXPECT_EQ(s.spawner->currentSpawnCount, 1);
    EXPECT_FALSE(brain_on(*s.out("Slime").front()));
}

TEST(SpawnLoop, FirstAttemptAtOnceThenOnePerIntervalOfGameTimeAndARestartKeepsOneLoop) {
    Runtime rt;
    FightScene s(rt, GameType::Harvoc_Fight, true, 10);
    s.spawner->maxSpawnCount = 10;
    // The first attempt runs inside this call, so the count is 1 before any time has passed.
    s.spawner->StartSpawningEnemies(1.0f);
    EXPECT_EQ(s.spawner->spawnInterval, 1.0f);
    EXPECT_EQ(s.spawner->currentSpawnCount, 1) << "the first spawn is immediate";
    rt.run_for(0.9, 0.05);
    EXPECT_EQ(s.spawner->currentSpawnCount, 1);
    // 0.9 s and 0.2 s make 1.1 s since the start, which crosses the one-second mark once.
    rt.run_for(0.2, 0.05);
    EXPECT_EQ(s.spawner->currentSpawnCount, 2);

    // A restart spawns at once and replaces the loop: one spawn per second from here on.
    s.spawner->StartSpawningEnemies();
    EXPECT_EQ(s.spawner->currentSpawnCount, 3);
    // The restart came at 1.1 s, so its spawns fall at 2.1 s and 3.1 s and the count goes from 3
    // to 5. Had the first loop survived, its own turns at 2 s and 3 s would have made it 7.
    rt.run_for(2.05, 0.05);
    EXPECT_EQ(s.spawner->currentSpawnCount, 5);

    // Paused game time holds the loop.
    rt.set_time_scale(0.0f);
    // At time scale 0 these three seconds add no game time. A loop that counted real time would
    // have spawned three more.
    rt.run_for(3.0, 0.05);
    EXPECT_EQ(s.spawner->currentSpawnCount, 5);
    rt.set_time_scale(1.0f);

    s.spawner->StopSpawningEnemies();
    // Stopping also clears the handle, which is what lets the second stop below find nothing to
    // do.
    EXPECT_FALSE(s.spawner->spawnCoroutine.valid());
    rt.run_for(3.0, 0.05);
    EXPECT_EQ(s.spawner->currentSpawnCount, 5);
    s.spawner->StopSpawningEnemies();  // nothing left to stop
}

TEST(SpawnLoop, TheIntervalIsReadAnewBeforeEachWaitAndTheLoopKeepsTryingAtTheLimit) {
    Runtime rt;
    FightScene s(rt, GameType::Harvoc_Fight, true, 10);
    s.spawner->maxSpawnCount = 1;
    s.spawner->StartSpawningEnemies(1.0f);
    // Attempts at 1, 2 and 3 s are refused, yet the loop has to live on. If it ended at the limit,
    // raising the limit below would bring no new monsters.
    rt.run_for(3.05, 0.05);
    EXPECT_EQ(s.spawner->currentSpawnCount, 1) << "attempts at the limit do nothing";
    s.spawner->set_monster_spawn_limited(10);
    s.spawner->updateSpawnInterval(0.5f);
    rt.run_for(1.0, 0.05);  // the wait under way still lasts 1 s, then 0.5 s each
    // The change came at 3.05 s, during the wait that ends at 4 s. That spawn falls inside the
    // first second; the next two follow at 4.5 s and 5 s, inside the second one, hence the
    // difference of 2.
    const int32_t after = s.spawner->currentSpawnCount;
    rt.run_for(1.0, 0.05);
    EXPECT_EQ(s.spawner->currentSpawnCount - after, 2);
}

TEST(MonsterField, ADeathFreesAPlaceOnlyThroughEnemyDiedeAndAModeSwitchReturnsEveryone) {
    Runtime rt;
    FightScene s(rt, GameType::Harvoc_Fight);
    s.spawner->maxSpawnCount = 2;
    s.spawner->SpawnMonster();
    s.spawner->SpawnMonster();
    s.spawner->SpawnMonster();
    ASSERT_EQ(s.spawner->currentSpawnCount, 2);

    // Taken as a plain pointer because the death report drops the monster from the list, while the
    // object itself stays out of the pool and is compared again at the end.
    Object* first = s.spawner->spawnedEnemies.front().get();
    Object& stranger = rt.create_object("Stranger");
    // An object that is not in the list must not free a place, or the field could grow past its
    // limit.
    s.spawner->enemyDiede(stranger);
    EXPECT_EQ(s.spawner->currentSpawnCount, 2);
    s.spawner->enemyDiede(*first);
    s.spawner->enemyDiede(*first);
    EXPECT_EQ(s.spawner->currentSpawnCount, 1) << "a second report of the same death counts nothing";
    EXPECT_EQ(s.spawner->spawnedEnemies.size(), 1u);
    s.spawner->SpawnMonster();
    EXPECT_EQ(s.spawner->currentSpawnCount, 2);

    // One listed monster was destroyed behind the spawner's back: the rest still go home.
    Object* gone = s.spawner->spawnedEnemies.back().get();
    // The list still holds a reference to this monster, now dead. The sweep has to step over it
    // and still empty the list and reset the counter.
    rt.destroy_now(*gone);
    s.spawner->disableAllEnemies();
    EXPECT_EQ(s.spawner->currentSpawnCount, 0);
    EXPECT_TRUE(s.spawner->spawnedEnemies.empty());
    for (Object* o : s.out("Slime")) EXPECT_EQ(o, first) << "only the reported monster is still out";
    EXPECT_FALSE(s.pooler->poolDictionary["Slime"].empty());
}

TEST(MonsterField, MonstersOfAnOlderKindGoBackToTheirOwnPoolAfterTheTagChanged) {
    Runtime rt;
    FightScene s(rt, GameType::Harvoc_Fight);
    s.spawner->maxSpawnCount = 4;
    s.spawner->SpawnMonster();
    s.spawner->SpawnMonster();
    s.spawner->objectPoolerName = "Goblin";  // an evolution in between
    s.spawner->SpawnMonster();
    ASSERT_EQ(s.out("Slime").size(), 2u);
    ASSERT_EQ(s.out("Goblin").size(), 1u);

    s.spawner->disableAllEnemies();
    EXPECT_TRUE(s.out("Slime").empty()) << "no monster of the older kind is left standing on the field";
    EXPECT_TRUE(s.out("Goblin").empty());
    // Two copies stayed in the pool and two came back, which makes 4; for Goblin it is three and
    // one. Returning everyone under the current tag would leave 2 Slimes and put 6 in the Goblin
    // pool.
    EXPECT_EQ(s.pooler->poolDictionary["Slime"].size(), 4u);
    EXPECT_EQ(s.pooler->poolDictionary["Goblin"].size(), 4u);
    s.spawner->SpawnMonster();
    EXPECT_EQ(s.out("Goblin").size(), 1u) << "later spawns use the new tag";
}

TEST(MonsterSpawn, TheTestKeySSpawnsOneOnAKeyboardOnly) {
    for (const bool keyboard : {true, false}) {
        SCOPED_TRACE(keyboard ? "keyboard" : "touch only");
        Runtime rt;
        FightScene s(rt, GameType::Harvoc_Fight);
        InputState::of(rt).set_keyboard_present(keyboard);
        s.spawner->maxSpawnCount = 3;
        rt.run_frames(1);
        InputState::of(rt).feed().tap(Key::S);
        // A tap counts once: with a limit of 3 and three frames run, a key that acted in more than
        // one frame would push the count above 1.
        rt.run_frames(3);
        EXPECT_EQ(s.spawner->currentSpawnCount, keyboard ? 1 : 0);
    }
}

TEST(SpawnerAndFarm, InitTakesTheFarmsTagAndLimitAndFollowsItsUpgradesAndEvolutions) {
    Runtime rt;
    FightScene s(rt, GameType::Velmora_Quillet);
    fixtures::FarmPanel panel(rt);
    // The farm must be set up before the spawner's init, which reads the tag and limit from it.
    // Both are blanked below, so the values checked afterwards can only come from the farm.
    panel.farm->init();
    s.spawner->spawnInterval = 2.0f;
    s.spawner->objectPoolerName.clear();
    s.spawner->maxSpawnCount = 0;
    s.spawner->init();
    // Init keeps the interval found at that moment as the original speed.
    EXPECT_EQ(s.spawner->original_spawn_speed, 2.0f);
    EXPECT_EQ(s.spawner->objectPoolerName, "Slime");
    EXPECT_EQ(s.spawner->maxSpawnCount, 1);
    s.spawner->init();  // a second link adds a second pair of listeners; each sets the same values

    // Coins first, because the upgrade and evolution buttons below are paid from this wallet.
    panel.wallet->AddCoins(10000);
    LogCapture log;
    panel.item("slime").upgradeButton->click();
    EXPECT_EQ(s.spawner->maxSpawnCount, 2) << "an upgrade sets the limit to the new upgrade count";
    // One upgrade gives two log lines because init ran twice and both listeners answer. The limit
    // is set, not added to, so the doubled call still ends at 2.
    EXPECT_EQ(log.count("changed"), 2u);
    panel.item("slime").upgradeButton->click();
    EXPECT_EQ(s.spawner->maxSpawnCount, 3);
    EXPECT_EQ(s.spawner->objectPoolerName, "Slime");

    panel.item("slime").evolutionButton->click();
    EXPECT_EQ(s.spawner->objectPoolerName, "Goblin") << "an evolution changes the tag of later spawns";
    // The limit can go down as well: it was 3 after two upgrades and is 2 after the evolution.
    EXPECT_EQ(s.spawner->maxSpawnCount, 2) << "and sets the limit to the new evolution level";

    // A spawner that is gone hears nothing more.
    rt.destroy_now(s.spawner->object());
    panel.item("goblin").upgradeButton->click();
    // The farm's own level shows that the click did go through, although the spawner that listened
    // to it has been destroyed.
    EXPECT_EQ(panel.farm->upgrade_stats_level, 2);
}

TEST(SpawnerAndFarm, InitWithoutTheFarmIsTheSingletonsMissingReference) {
    // This scene has a spawner but no farm panel, so the lookup of the farm singleton in init has
    // nothing to find.
    Runtime rt;
    FightScene s(rt, GameType::Velmora_Quillet);
    EXPECT_THROW(s.spawner->init(), MissingReferenceError);
}

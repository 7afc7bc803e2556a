/*
 * Takes bosses from a pool, lists them while they stand on the field and keeps their number under
 * a limit. SpawnBoss adds to spawnedBosses and currentSpawnCount together, and BossDied and
 * disableAllBosses lower both together. Code that changes one of the two must change the other, or
 * the limit check goes wrong.
 */
#include "game/combat/spawn/boss_spawner.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/game_type_check.h"
#include "game/combat/spawn/fight.h"
#include "game/combat/spawn/spawn_steps.h"
#include "game/core/pool/object_pooler.h"

void Boss_Spawner::SpawnBoss() {
    // With a limit of 1, the first spawn raises the count to 1 and further calls do nothing until
    // BossDied brings it back to 0.
    if (currentSpawnCount >= maxSpawnCount) return;
    if (spawnPoints.empty()) {
        engine::log::warning("No spawn points assigned!");
        return;
    }
    engine::Object* point = spawn_steps::pick_point(spawnPoints);
    engine::Object* boss = Tessaline::ObjectPooler::Instance().GetFromPool(
        objectPoolerName, point->transform().position(), point->transform().rotation());
    // An empty result from the pool leaves the list and the count untouched, so a later call can
    // try again.
    if (!boss) return;
    spawn_steps::reset_copy(*boss, objectPoolerName);
    spawnedBosses.emplace_back(boss);
    currentSpawnCount = engine::maths::saturating_add(currentSpawnCount, 1);

    if (!combat_ai::game_is(GameType::Velmora_Quillet)) return;
    // A boss arriving mid-fight missed the call that woke the other brains, so it is woken here
    // even when enable_ai_when_spawn is off.
    if (Fight::HasReference() && Fight::Instance().is_on_fight) spawn_steps::melee_brain(*boss).on_off = true;
    if (enable_ai_when_spawn) spawn_steps::melee_brain(*boss).on_off = true;
}

void Boss_Spawner::BossDied(engine::Object& boss) {
    const auto it =
        std::find_if(spawnedBosses.begin(), spawnedBosses.end(),
                     [&](const engine::Ref<engine::Object>& listed) { return listed.get() == &boss; });
    // A boss not on the list is ignored, so reporting the same death twice lowers the count once.
    // The object is not returned to the pool here.
    if (it == spawnedBosses.end()) return;
    spawnedBosses.erase(it);
    currentSpawnCount = engine::maths::saturating_sub(currentSpawnCount, 1);
}

void Boss_Spawner::disableAllBosses() {
    // All bosses go back under the current tag, so objectPoolerName must stay the same while any
    // of them is on the field.
    for (const engine::Ref<engine::Object>& listed : spawnedBosses)
        if (engine::Object* boss = listed.get())
            Tessaline::ObjectPooler::Instance().ReturnToPool(objectPoolerName, *boss);
    spawnedBosses.clear();
    currentSpawnCount = 0;
}

void Boss_Spawner::update() {
    if (engine::InputState::of(runtime()).pressed(engine::Key::X)) SpawnBoss();
}

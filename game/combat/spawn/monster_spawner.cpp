#include "game/combat/spawn/monster_spawner.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/game_type_check.h"
#include "game/combat/spawn/fight.h"
#include "game/combat/spawn/spawn_steps.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/sibling_ports.h"

void MonsterSpawner::init() {
    original_spawn_speed = spawnInterval;
    FarmLevelsPort& farm = FarmLevelsPort::Instance();
    objectPoolerName = farm.GetCurrentPoolerTag();
    maxSpawnCount = farm.GetUpgradeStatsLevel();
    farm.evolution_level_changed().add(*this, [this](int32_t value) { OnEvolutionStatsLevelChanged(value); });
    farm.upgrade_level_changed().add(*this, [this](int32_t value) { OnUpgradeStatsLevelChanged(value); });
}

void MonsterSpawner::OnEvolutionStatsLevelChanged(int32_t value) {
    objectPoolerName = FarmLevelsPort::Instance().GetCurrentPoolerTag();
    maxSpawnCount = value;
}

void MonsterSpawner::OnUpgradeStatsLevelChanged(int32_t value) {
    engine::log::info("changed");
    maxSpawnCount = value;
}

void MonsterSpawner::StartSpawningEnemies(std::optional<float> interval) {
    // The old loop is stopped first, or two loops would spawn side by side. A given interval stays
    // in force for later starts that pass none.
    if (spawnCoroutine.running()) stop_routine(spawnCoroutine);
    if (interval) spawnInterval = *interval;
    spawnCoroutine = start_routine(spawn_loop());
}

void MonsterSpawner::StopSpawningEnemies() {
    // Stops the timer alone; monsters on the field stay listed and counted.
    if (!spawnCoroutine.running()) return;
    stop_routine(spawnCoroutine);
    spawnCoroutine.reset();
}

engine::Routine MonsterSpawner::spawn_loop() {
    for (;;) {
        // A refused attempt does not end the loop. At 5 seconds and a limit of 1, it keeps trying
        // about every 5 seconds until enemyDiede frees the place.
        SpawnMonster();
        co_await engine::wait_seconds(spawnInterval);
    }
}

void MonsterSpawner::SpawnMonster() {
    // Lowering the limit removes nobody: with 3 monsters standing and a new limit of 2, spawning
    // resumes once the count has dropped to 1.
    if (currentSpawnCount >= maxSpawnCount) return;
    if (spawnPoints.empty()) return;
    engine::Object* point = spawn_steps::pick_point(spawnPoints);
    engine::Object* monster = Tessaline::ObjectPooler::Instance().GetFromPool(
        objectPoolerName, point->transform().position(), point->transform().rotation());
    if (!monster) return;
    spawn_steps::reset_copy(*monster, objectPoolerName);
    // The monster and its tag are added as a pair, after the pool has delivered, so a failed
    // attempt leaves no half entry.
    spawnedEnemies.emplace_back(monster);
    spawned_tags_.push_back(objectPoolerName);
    currentSpawnCount = engine::maths::saturating_add(currentSpawnCount, 1);

    if (combat_ai::game_is(GameType::Harvoc_Fight)) {
        // This game's fight scene always carries the fight switch; spawning without one is a
        // scene fault and is reported as such.
        static_cast<void>(Fight::Instance().is_on_fight);
        if (enable_ai_when_spawn) spawn_steps::melee_brain(*monster).on_off = true;
    } else if (combat_ai::game_is(GameType::Velmora_Quillet)) {
        if (enable_ai_when_spawn) spawn_steps::melee_brain(*monster).on_off = true;
    }
}

void MonsterSpawner::enemyDiede(engine::Object& enemy) {
    const auto it =
        std::find_if(spawnedEnemies.begin(), spawnedEnemies.end(),
                     [&](const engine::Ref<engine::Object>& listed) { return listed.get() == &enemy; });
    if (it == spawnedEnemies.end()) return;
    // The index is worked out before the erase, which invalidates the iterator. If the second of
    // three monsters dies, index 1 leaves both lists and the third monster's tag moves down with
    // it.
    const auto index = static_cast<std::size_t>(it - spawnedEnemies.begin());
    spawnedEnemies.erase(it);
    spawned_tags_.erase(spawned_tags_.begin() + static_cast<std::ptrdiff_t>(index));
    currentSpawnCount = engine::maths::saturating_sub(currentSpawnCount, 1);
}

void MonsterSpawner::disableAllEnemies() {
    Tessaline::ObjectPooler* pooler = nullptr;
    for (std::size_t i = 0; i < spawnedEnemies.size(); ++i) {
        engine::Object* monster = spawnedEnemies[i].get();
        if (!monster) continue;
        // The pooler is looked up at the first monster still alive, so clearing an empty field
        // does not need one.
        if (!pooler) pooler = &Tessaline::ObjectPooler::Instance();
        // spawnedEnemies is public and can outgrow the private tag list; an entry without a stored
        // tag falls back to the current one.
        pooler->ReturnToPool(i < spawned_tags_.size() ? spawned_tags_[i] : objectPoolerName, *monster);
    }
    spawnedEnemies.clear();
    spawned_tags_.clear();
    currentSpawnCount = 0;
}

void MonsterSpawner::updateSpawnInterval(float value) { spawnInterval = value; }

// Holds until the next upgrade or evolution event, which sets the limit again.
void MonsterSpawner::set_monster_spawn_limited(int32_t value) { maxSpawnCount = value; }

void MonsterSpawner::update() {
    // A key press makes an extra attempt under the same limit, without shifting the loop's timing.
    if (engine::InputState::of(runtime()).pressed(engine::Key::S)) SpawnMonster();
}

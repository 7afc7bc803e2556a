#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/singleton.h"

// The farm's timed stream of pooled monsters at random spawn points. What it spawns and how
// many may stand on the field at once follow the farm upgrades.
class MonsterSpawner : public Singleton<MonsterSpawner> {
public:
    // Switches a new monster's melee brain on as it spawns (fighter games only).
    bool enable_ai_when_spawn = false;
    // The pool tag of later spawns.
    std::string objectPoolerName;
    std::vector<engine::Ref<engine::Object>> spawnPoints;
    float original_spawn_speed = 0.0f;
    // Spawned and not yet returned or counted off.
    std::vector<engine::Ref<engine::Object>> spawnedEnemies;
    // Game seconds between two spawn attempts, read anew before each wait.
    float spawnInterval = 5.0f;
    engine::RoutineHandle spawnCoroutine;
    int32_t maxSpawnCount = 1;
    int32_t currentSpawnCount = 0;

    // Takes the tag and the limit from the farm upgrades and follows their two level events.
    void init();
    // Restarts the loop; the first attempt comes at once.
    void StartSpawningEnemies(std::optional<float> interval = std::nullopt);
    void StopSpawningEnemies();
    // One attempt: nothing at the limit, without spawn points or with the pool empty.
    void SpawnMonster();
    // Every listed monster back to its pool; the count goes back to 0. The loop runs on.
    void disableAllEnemies();
    void enemyDiede(engine::Object& enemy);
    void updateSpawnInterval(float value);
    void set_monster_spawn_limited(int32_t value);
    void OnEvolutionStatsLevelChanged(int32_t value);
    void OnUpgradeStatsLevelChanged(int32_t value);

    void update() override;

private:
    engine::Routine spawn_loop();

    // The tag each listed monster was taken under, index for index with spawnedEnemies: an
    // evolution changes the tag while the older kind still stands on the field, and a copy is
    // only taken back by the pool it came from.
    std::vector<std::string> spawned_tags_;
};

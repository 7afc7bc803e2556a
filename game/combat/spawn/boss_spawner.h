#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/core/singleton.h"

// Puts a pooled boss on the field at a random spawn point, one at a time by default.
class Boss_Spawner : public Singleton<Boss_Spawner> {
public:
    bool enable_ai_when_spawn = false;
    std::string objectPoolerName;
    std::vector<engine::Ref<engine::Object>> spawnPoints;
    std::vector<engine::Ref<engine::Object>> spawnedBosses;
    int32_t maxSpawnCount = 1;
    int32_t currentSpawnCount = 0;

    void SpawnBoss();
    void BossDied(engine::Object& boss);
    void disableAllBosses();

    void update() override;
};

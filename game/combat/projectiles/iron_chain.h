#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"

class Custom_Combo_AI_Type_1;
class Custom_Slender_AI_IO_Type_1;

// A fighter's skill effect: every spawn_interval it throws a chain at its brain's opponent,
// with a little scatter, or anywhere when it has none.
class Iron_Chain : public engine::Script {
public:
    float spawn_interval = 7.0f;
    int32_t number_of_chain_to_spawn = 3;
    engine::Prefab chainPrefab;
    // The last point aimed at.
    engine::Ref<engine::Object> targetPoint;
    std::string chain_sound_tag = "Chain_Sound";
    engine::Ref<engine::Object> chain_spawn_point;
    engine::RoutineHandle spawnChainCoroutine;
    engine::Ref<Custom_Combo_AI_Type_1> custom_Combo_AI_IO_Type_1;
    engine::Ref<Custom_Slender_AI_IO_Type_1> custom_Slender_AI_IO_Type_1;
    float verticalOffsetRange = 0.5f;
    float horizontalOffsetRange = 0.5f;

    void start() override;
    void update() override;

    void StartSpawningChains();
    void StopSpawningChains();
    void spawn_chain_to_aim_on_target();
    void SpawnChainsInRandomDirections(int32_t count);

private:
    engine::Routine spawn_chains();
    engine::Object* opponent() const;
    void play_sound();
};

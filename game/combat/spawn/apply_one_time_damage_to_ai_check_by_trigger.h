#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/physics/physics_layers.h"

namespace engine {
class Collider;
}

// A short-lived damage volume spawned by skills and effects: for its first stop_check_time it
// damages every creep collider that enters or stays in it, each collider once.
class Apply_One_Time_Damage_To_AI_Check_By_Trigger : public engine::Script {
public:
    engine::LayerMask targetLayer = 0;
    int32_t damage = 10;
    // The damage-number style of the hit numbers.
    std::string damage_text_Prefab;
    float damage_text_scale = 0.35f;
    // Seconds of game time before the component removes itself.
    float stop_check_time = 0.1f;
    // Colliders already handled, each listed once.
    std::vector<engine::Ref<engine::Collider>> damagedObjects;

    void start() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_stay(engine::Collider& other) override;

private:
    void check(engine::Collider& other);
    bool handled(const engine::Collider& other) const;
};

#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/script.h"

class AI_Health_Creep;

namespace scenes::harvoc {

// What the farm has brought in during one launch.
struct FarmTally {
    int32_t monsters = 0;
    int32_t coins = 0;
};

// The farm's side of a monster: a copy taken from the pool stands up whole, a monster that falls
// pays its coins into the wallet, and a moment later it leaves the field, which frees its place
// in the spawner for the next one.
class FarmYield : public engine::Script {
public:
    // The pool it came from and goes back to.
    std::string pool_tag;
    int32_t coins = 20;
    // Counted off the boss spawner instead of the monster spawner.
    bool boss = false;
    // Seconds a fallen monster lies before it goes.
    float linger = 1.0f;

    void awake() override;
    void on_enable() override;
    void update() override;

private:
    engine::Ref<AI_Health_Creep> health_;
    bool paid_ = false;
    float lying_ = 0.0f;
};

}  // namespace scenes::harvoc

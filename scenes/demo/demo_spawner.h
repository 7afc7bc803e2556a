#pragma once

#include <cstdint>
#include <string>

#include "engine/core/routine.h"
#include "engine/core/script.h"

namespace scenes::demo {

// Demo content: takes a copy from the pool every interval, places it on a ring, and gives it
// back after its lifetime.
class DemoSpawner : public engine::Script {
public:
    std::string pool_tag = "Orb";
    double interval = 0.5;
    double lifetime = 1.75;
    int32_t handed_out = 0;
    int32_t returned = 0;
    int32_t refused = 0;

    void start() override;

private:
    engine::Routine spawn_loop();
    engine::Routine return_later(engine::Ref<engine::Object> copy);
};

}  // namespace scenes::demo

#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class ParticleSystem;
}

// The muzzle flash of a gun: its particle systems replayed at the muzzle on every shot, each
// with a pooled shot sound.
class Muzzle_Generator : public engine::Script {
public:
    engine::Ref<engine::Object> generate_point;
    std::string muzzle_sound_pool_tag;
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;

    void start() override;
    void generate_muzzle();
};

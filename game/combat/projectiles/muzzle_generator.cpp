#include "game/combat/projectiles/muzzle_generator.h"

#include "engine/media/particle_system.h"

void Muzzle_Generator::start() {
    particleSystems.clear();
    for (engine::ParticleSystem* p : object().get_all_in_children<engine::ParticleSystem>(true))
        particleSystems.emplace_back(p);
}

void Muzzle_Generator::generate_muzzle() {
    for (auto& system : particleSystems) {
        if (!system) continue;
        if (generate_point)
            system->transform().set_position_and_rotation(generate_point->transform().position(),
                                                          generate_point->transform().rotation());
        // The shot sound of each flash belongs to the pooled-sound manager, which plays it at
        // the muzzle once it is in the scene.
        system->stop(true, engine::ParticleStop::ClearParticles);
        system->play();
    }
}

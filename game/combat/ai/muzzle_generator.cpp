#include "game/combat/ai/muzzle_generator.h"

#include "engine/core/log.h"
#include "engine/media/particle_system.h"
#include "game/core/pool/simultaneous_sounds_pool_manager.h"

void Muzzle_Generator::start() {
    particleSystems.clear();
    for (engine::ParticleSystem* p : object().get_all_in_children<engine::ParticleSystem>(true))
        particleSystems.emplace_back(p);
    if (particleSystems.empty()) {
        engine::log::warning("No Particle Systems found in this object or its children.");
        return;
    }
    // Nothing flashes before the first shot.
    for (auto& system : particleSystems) system->stop(true, engine::ParticleStop::ClearParticles);
}

void Muzzle_Generator::generate_muzzle() {
    for (auto& system : particleSystems) {
        if (!system) continue;
        if (generate_point)
            system->transform().set_position_and_rotation(generate_point->transform().position(),
                                                          generate_point->transform().rotation());
        // Each flash brings its own shot sound, heard from the muzzle.
        engine::Object* sound =
            SimultaneousSounds_Pool_Manager::HasReference()
                ? SimultaneousSounds_Pool_Manager::Instance().generate_sound(muzzle_sound_pool_tag)
                : nullptr;
        if (sound && generate_point) sound->transform().set_position(generate_point->transform().position());
        system->stop(true, engine::ParticleStop::ClearParticles);
        system->play();
    }
}

/*
 * Schedules its object's destruction at start, after the particle system's own duration; an object
 * without a particle system is left in place with a warning.
 */
#include "game/combat/projectiles/destroy_particles.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/media/particle_system.h"

void DestroyParticles::start() {
    const auto* particles = get<engine::ParticleSystem>();
    if (!particles) {
        engine::log::warning(object().name() + " has no ParticleSystem to end with; it stays.");
        return;
    }
    runtime().destroy(object(), particles->main_module().duration);
}

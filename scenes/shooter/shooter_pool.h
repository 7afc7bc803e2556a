#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/prefab.h"

namespace engine {
class Object;
}

namespace scenes::shooter {

// A pool template named after its tag, carrying the tag it goes back to and the once-only
// naming mark, plus whatever `more` adds.
engine::Prefab pooled(const std::string& tag, std::function<void(engine::Object&)> more = {});

// The gun's physical bullet: a body without gravity and with continuous collision, a 0.1 m
// sphere, the bullet itself (floating text "bullet", impacts "Impact"), the way back to its pool
// "Pistol_Bullet" and the pool's reset. `hit_mask` is what the bullet can strike, `enemy_mask`
// which of those are enemies.
void bullet_parts(engine::Object& root, uint32_t hit_mask, uint32_t enemy_mask);

}  // namespace scenes::shooter

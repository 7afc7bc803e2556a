#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/prefab.h"

namespace engine {
class AnimatorController;
}

namespace scenes::harvoc {

inline constexpr int kFighterLayer = 11;
inline constexpr int32_t kHeroFaction = 0;
inline constexpr int32_t kMonsterFaction = 1;

struct FighterStats {
    std::string name;
    float health = 100.0f;
    int32_t damage = 20;
};

// A fighter of the fights: tagged "AI", brawler brain and punch, fighter health with a text point
// over its head, agent, animator and a three-limb ragdoll. The side (tag and faction) is given
// by whoever places it.
engine::Prefab fighter_prefab(const FighterStats& stats);

// A rival of the ring: a fighter with the simpler ragdoll switch beside its ragdoll manager, for
// the ring to drop it limp the moment it falls.
engine::Prefab rival_prefab(const FighterStats& stats);

struct MonsterStats {
    // Also the pool tag it is taken and returned under.
    std::string name;
    float health = 40.0f;
    int32_t coins = 20;
    bool boss = false;
};

// A farm monster of the monster faction: creep health with a melee brain (so punches count),
// agent, animator, the pool's reset and the farm yield that pays for it and puts it back.
engine::Prefab monster_prefab(const MonsterStats& stats);

}  // namespace scenes::harvoc

#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/prefab.h"
#include "game/combat/ai/info_tag.h"

namespace engine {
class Animator;
class NavAgent;
class Object;
}  // namespace engine
class AI_Health;
class Custom_Slender_AI_Attack_IO_Type_1;
class Custom_Slender_AI_IO_Type_1;
class Health_Bar_3D_Space_Manager;

namespace scenes::dustrel {

// The layer of the fighters' bodies, which thrown bricks strike.
inline constexpr int kBrawlerLayer = 8;

struct BrawlerOptions {
    int32_t faction = 0;
    Info_TAG::role role = Info_TAG::role::Player;
    float max_health = 100.0f;
    // The punch's damage; the attack's own default when empty.
    std::optional<int32_t> damage;
    // The bar over the head, turning to face `watcher` (the arena's camera).
    bool head_bar = true;
    engine::Object* watcher = nullptr;
    // A chance of an explosion with each punch, with the burst that ends itself.
    bool explosions = true;
    // A capsule body on kBrawlerLayer for thrown bricks to strike.
    bool body = true;
};

// What a brawler is made of, for whoever has to reach into it.
struct BrawlerParts {
    engine::Object* root = nullptr;
    Info_TAG* tag = nullptr;
    engine::NavAgent* agent = nullptr;
    engine::Animator* animator = nullptr;
    AI_Health* health = nullptr;
    Custom_Slender_AI_IO_Type_1* brain = nullptr;
    Custom_Slender_AI_Attack_IO_Type_1* attack = nullptr;
    engine::Object* text_point = nullptr;
    engine::Object* attack_point = nullptr;
    Health_Bar_3D_Space_Manager* bar = nullptr;
};

// A brawler tagged "AI" on `root`: its brain, punch, fighter health, agent and animator, a text
// point 2 m up and an attack point ahead at chest height, and what the options add.
BrawlerParts build_brawler(engine::Object& root, const BrawlerOptions& options);

// The player's fighters and the enemy's, as the levels field them: the hero is the sturdier.
BrawlerOptions brawler_options(bool hero, engine::Object* watcher = nullptr);
engine::Prefab brawler_prefab(bool hero, engine::Object* watcher = nullptr);

// The burst of an exploding punch, which ends itself when its emission is over.
engine::Prefab explosion_prefab();

}  // namespace scenes::dustrel

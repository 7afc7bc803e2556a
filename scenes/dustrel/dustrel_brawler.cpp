#include "scenes/dustrel/dustrel_brawler.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/media/particle_system.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/capsule_collider.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/custom_slender_ai_attack_io_type_1.h"
#include "game/combat/ai/custom_slender_ai_io_type_1.h"
#include "game/combat/ai/health_bar_3d_space_manager.h"
#include "game/combat/projectiles/destroy_particles.h"
#include "game/core/util/look_at_camera.h"
#include "scenes/common/stage_rig.h"
#include "scenes/dustrel/dustrel_scenes.h"

using namespace engine;

namespace scenes::dustrel {

namespace {

// The bar over a fighter's head: a root that turns to its watcher, the part scaled along x, and
// the burst of each hit.
Health_Bar_3D_Space_Manager& head_bar(Object& fighter, Object* watcher) {
    Runtime& rt = fighter.runtime();
    Object& root = rt.create_object("Health_Bar_3D", &fighter);
    root.transform().set_local_position(Vec3{0.0f, 2.3f, 0.0f});
    root.add<look_at_target>().target = watcher;
    Object& fill = rt.create_object("Fill", &root);
    auto& bar = fighter.add<Health_Bar_3D_Space_Manager>();
    bar.health_bar_root = &root;
    bar.health_bar_changer = &fill;
    bar.health_lose = &rt.create_object("Health_Lose", &root).add<ParticleSystem>();
    return bar;
}

}  // namespace

Prefab explosion_prefab() {
    return {"Punch_Explosion", [](Object& root) {
                root.add<ParticleSystem>().main_module().duration = 1.0f;
                root.add<DestroyParticles>();
            }};
}

BrawlerParts build_brawler(Object& root, const BrawlerOptions& options) {
    Runtime& rt = root.runtime();
    BrawlerParts b;
    b.root = &root;
    root.set_tag("AI");
    b.tag = &root.add<Info_TAG>();
    b.tag->factionID = options.faction;
    b.tag->roletype = options.role;
    b.agent = &root.add<NavAgent>();
    b.agent->set_speed(3.5f);
    b.agent->set_radius(0.4f);
    b.animator = &root.add<Animator>(brawler_controller());
    b.text_point = &rt.create_object("Float_Text_Point", &root);
    b.text_point->transform().set_local_position(Vec3{0.0f, 2.0f, 0.0f});
    // The hit numbers start out facing whoever watches.
    b.text_point->add<Look_At_Camera>();
    b.attack_point = &rt.create_object("Attack_Point", &root);
    b.attack_point->transform().set_local_position(Vec3{0.0f, 1.2f, 0.8f});
    if (options.body) {
        root.set_layer(kBrawlerLayer);
        auto& body = root.add<CapsuleCollider>();
        body.set_radius(0.4f);
        body.set_height(2.0f);
        body.set_centre(Vec3{0.0f, 1.0f, 0.0f});
    }

    b.health = &root.add<AI_Health>();
    b.health->maxHealth = options.max_health;
    b.health->animator = b.animator;
    b.health->float_text_point = b.text_point;
    if (options.head_bar) {
        b.bar = &head_bar(root, options.watcher);
        b.bar->aI_Health = b.health;
    }

    b.brain = &root.add<Custom_Slender_AI_IO_Type_1>();
    b.brain->agent = b.agent;
    b.brain->animator = b.animator;
    b.attack = &root.add<Custom_Slender_AI_Attack_IO_Type_1>();
    b.attack->custom_Slender_AI_IO_Type_1 = b.brain;
    b.attack->attack_point = b.attack_point;
    if (options.explosions) b.attack->explosion = explosion_prefab();
    if (options.damage) b.attack->damage = *options.damage;
    b.attack->damage_text_Prefab = "damage";
    return b;
}

BrawlerOptions brawler_options(bool hero, Object* watcher) {
    BrawlerOptions o;
    o.watcher = watcher;
    o.faction = hero ? kHeroFaction : kEnemyFaction;
    o.role = hero ? Info_TAG::role::Player : Info_TAG::role::Enemy;
    // Three heroes hold out against a line twice their number, though not always.
    o.max_health = hero ? 200.0f : 100.0f;
    if (hero) o.damage = 25;
    return o;
}

Prefab brawler_prefab(bool hero, Object* watcher) {
    return {hero ? "Brawler_Hero" : "Brawler_Enemy",
            [hero, watcher](Object& root) { build_brawler(root, brawler_options(hero, watcher)); }};
}

}  // namespace scenes::dustrel

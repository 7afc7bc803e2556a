#include "scenes/harvoc/harvoc_fighters.h"

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/custom_slender_ai_attack_io_type_1.h"
#include "game/combat/ai/custom_slender_ai_io_type_1.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/ai/ragdoll_manager.h"
#include "game/combat/pooler_object_reset.h"
#include "game/combat/spawn/ragdoll_on_off.h"
#include "game/core/pool/pool_object_info.h"
#include "scenes/common/stage_rig.h"
#include "scenes/harvoc/farm_yield.h"

using namespace engine;

namespace scenes::harvoc {

namespace {

// The position is relative to the parent, so limbs chained under one another add up. Hips at 1.0,
// spine at 0.4 and head at 0.45 put the head 1.85 above the root, just under the text point at
// 2.2.
Object& limb(Object& parent, const std::string& name, const Vec3& local) {
    Object& o = parent.runtime().create_object(name, &parent);
    o.set_layer(kFighterLayer);
    o.transform().set_local_position(local);
    o.add<SphereCollider>().set_radius(0.3f);
    o.add<RigidBody>();
    return o;
}

Object& text_point(Object& root, float height) {
    Object& point = root.runtime().create_object("TextPoint", &root);
    point.transform().set_local_position(Vec3{0.0f, height, 0.0f});
    return point;
}

}  // namespace

Prefab fighter_prefab(const FighterStats& stats) {
    // The stats are captured by copy because the builder runs later, when the prefab is
    // instantiated, and the caller's stats are often a temporary that is gone by then.
    return {stats.name, [stats](Object& root) {
                Runtime& rt = root.runtime();
                root.set_tag("AI");
                root.set_layer(kFighterLayer);
                root.add<Info_TAG>();
                auto& agent = root.add<NavAgent>();
                agent.set_stopping_distance(1.5f);
                auto& animator = root.add<Animator>(brawler_controller());

                auto& health = root.add<AI_Health>();
                health.maxHealth = stats.health;
                health.currentHealth = stats.health;
                health.animator = &animator;
                health.float_text_point = &text_point(root, 2.2f);

                auto& brain = root.add<Custom_Slender_AI_IO_Type_1>();
                brain.agent = &agent;
                brain.animator = &animator;
                auto& punch = root.add<Custom_Slender_AI_Attack_IO_Type_1>();
                punch.custom_Slender_AI_IO_Type_1 = &brain;
                punch.damage = stats.damage;
                // Name of the damage number style that the scene defines; the two must be spelled
                // the same.
                punch.damage_text_Prefab = "damage";
                Object& attack_point = rt.create_object("AttackPoint", &root);
                // One unit up and one in front of the root, so the punch lands ahead of the
                // fighter and turns with it.
                attack_point.transform().set_local_position(Vec3{0.0f, 1.0f, 1.0f});
                punch.attack_point = &attack_point;

                Object& hips = limb(root, "Hips", Vec3{0.0f, 1.0f, 0.0f});
                // The spine hangs from the hips and the head from the spine, so moving one carries
                // those above it along.
                Object& spine = limb(hips, "Spine", Vec3{0.0f, 0.4f, 0.0f});
                limb(spine, "Head", Vec3{0.0f, 0.45f, 0.0f});
                root.add<RagdollManager>().animator = &animator;
            }};
}

Prefab rival_prefab(const FighterStats& stats) {
    Prefab base = fighter_prefab(stats);
    return {stats.name, [base](Object& root) {
                base.build(root);
                root.add<Ragdoll_On_Off>();
            }};
}

Prefab monster_prefab(const MonsterStats& stats) {
    return {stats.name, [stats](Object& root) {
                root.set_tag("AI");
                root.set_layer(kFighterLayer);
                // The same name serves here, in FarmYield below and as the tag in the pooler's
                // list. If they differ, the monster is not returned to the pool it was taken from.
                root.add<Pool_Object_Info>().pool_object_pool_tag = stats.name;
                root.add<Pooler_Object_Reset>();
                auto& tag = root.add<Info_TAG>();
                // The side is fixed here because monsters come out of the pool, with no placing
                // step like the rival's to set it.
                tag.factionID = kMonsterFaction;
                tag.roletype = Info_TAG::role::Enemy;
                auto& agent = root.add<NavAgent>();
                auto& animator = root.add<Animator>(brawler_controller());
                auto& health = root.add<AI_Health_Creep>();
                health.maxHealth = stats.health;
                health.animator = &animator;
                health.float_text_point = &text_point(root, 1.6f);
                // Asleep unless a fight wakes it: the farm's monsters take the hero's punches.
                auto& brain = root.add<Custom_Combo_AI_Type_1>();
                brain.agent = &agent;
                brain.animator = &animator;
                auto& yield = root.add<FarmYield>();
                yield.pool_tag = stats.name;
                yield.coins = stats.coins;
                yield.boss = stats.boss;
            }};
}

}  // namespace scenes::harvoc

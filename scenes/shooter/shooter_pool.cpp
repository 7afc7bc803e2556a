#include "scenes/shooter/shooter_pool.h"

#include "engine/core/object.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "game/combat/gun/pistol_bullet.h"
#include "game/combat/pooler_object_reset.h"
#include "game/core/pool/pool_object_info.h"
#include "game/core/pool/pooler_object_naming.h"
#include "game/core/pool/return_to_pooler.h"

using namespace engine;

namespace scenes::shooter {

Prefab pooled(const std::string& tag, std::function<void(Object&)> more) {
    return {tag, [tag, more](Object& root) {
                root.add<Pool_Object_Info>().pool_object_pool_tag = tag;
                root.add<Pooler_Object_Naming>();
                if (more) more(root);
            }};
}

void bullet_parts(Object& root, uint32_t hit_mask, uint32_t enemy_mask) {
    auto& body = root.add<RigidBody>();
    body.set_use_gravity(false);
    body.set_continuous(true);
    root.add<SphereCollider>().set_radius(0.1f);
    auto& bullet = root.add<Pistol_Bullet>();
    bullet.layerMask = hit_mask;
    bullet.enemy_layerMask = enemy_mask;
    bullet.damage_text_Prefab = "bullet";
    bullet.impact_pool_tag = "Impact";
    root.add<Return_to_pooler>().poolTag = "Pistol_Bullet";
    root.add<Pooler_Object_Reset>();
}

}  // namespace scenes::shooter

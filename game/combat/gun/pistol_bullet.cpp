#include "game/combat/gun/pistol_bullet.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/fx/damage_numbers.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/health_bar_world_space_manager.h"
#include "game/combat/spawn/contact_point_detector.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/return_to_pooler.h"
#include "game/core/pool/return_to_pooler_after_time.h"
#include "game/core/pool/simultaneous_sounds_pool_manager.h"

namespace {

// The character a hit collider belongs to: the root its contact detector names or, without
// one, the nearest object up the hierarchy that carries creep health. Never the top-most
// object: pooled creeps live under their pool's object.
engine::Object* character_of(engine::Object& hit) {
    // A detector whose root is unset falls through to the walk up the parents.
    if (auto* detector = hit.get<ContactPointDetector>())
        if (engine::Object* root = detector->root.get()) return root;
    for (engine::Object* o = &hit; o; o = o->parent())
        if (o->get<AI_Health_Creep>()) return o;
    return nullptr;
}

void play_sound(const std::string& tag) {
    if (SimultaneousSounds_Pool_Manager::HasReference())
        SimultaneousSounds_Pool_Manager::Instance().generate_sound(tag);
}

void start_timed_return(engine::Object& copy) {
    if (auto* back = copy.get<Return_to_pooler_after_time>())
        back->start_delay_remove();
    else
        engine::log::warning(copy.name() + " has no Return_to_pooler_after_time to go back with.");
}

}  // namespace

void Pistol_Bullet::go_back() {
    if (auto* back = get<Return_to_pooler>()) return back->return_now();
    // Without its return component it leaves play, so it is never seen flying twice at once.
    engine::log::warning(object().name() + " has no Return_to_pooler to go back with.");
    object().set_active(false);
}

void Pistol_Bullet::awake() { rb = get<engine::RigidBody>(); }

void Pistol_Bullet::on_enable() {
    // A timer left running from the last use would cut the new flight short: with the default
    // limit of 5 seconds, a bullet returned after 1 second and reused at once would vanish 4
    // seconds into its new flight.
    flight_.stop();
    flight_ = start_routine(flight_limit());
}

engine::Routine Pistol_Bullet::flight_limit() {
    co_await engine::wait_seconds(max_flight_time);
    if (hasCollided) co_return;
    DetachBulletTrail();
    go_back();
}

void Pistol_Bullet::reset() {
    if (rb) {
        rb->set_linear_velocity(engine::Vec3{0.0f});
        rb->set_angular_velocity(engine::Vec3{0.0f});
    }
    hasCollided = false;
}

void Pistol_Bullet::init_force() {
    // The velocity is set directly, so the body's mass plays no part; the bullet must already face
    // the way it is to fly.
    initialVelocity = transform().forward() * speed;
    if (rb) rb->set_linear_velocity(initialVelocity);
}

void Pistol_Bullet::on_collision_enter(const engine::Collision& collision) {
    engine::Object* other = collision.object.get();
    // A contact outside layerMask leaves hasCollided unset, so the bullet can still strike
    // something later. An enemy's layer must be in this mask too, or the damage below is not
    // reached.
    if (hasCollided || !other || !engine::layer_in_mask(other->layer(), layerMask)) return;
    hasCollided = true;
    const engine::Vec3 point = collision.point;

    play_sound(impact_sound_pool_tag);
    if (engine::Object* impact = Tessaline::ObjectPooler::Instance().GetFromPool(
            impact_pool_tag, point, engine::maths::look_rotation(collision.normal)))
        start_timed_return(*impact);

    if (engine::layer_in_mask(other->layer(), enemy_layerMask)) {
        // Starting from the struck collider's own object lets a detector on that very part be
        // found; the reported object is the fallback.
        engine::Object* hit = collision.collider ? &collision.collider->object() : other;
        if (engine::Object* character = character_of(*hit)) {
            auto* health = character->get<AI_Health_Creep>();
            if (health) health->applyDamage(static_cast<float>(damage));
            if (auto* bar = character->get_in_children<Health_Bar_World_Space_Manager>())
                bar->apply_damage(static_cast<float>(damage));
            const engine::Vec3 at =
                health && health->float_text_point ? health->float_text_point->transform().position() : point;
            engine::DamageNumbers::of(runtime())
                .spawn(damage_text_Prefab, at, "-" + engine::text::fixed(static_cast<double>(damage), 1))
                .set_scale(damage_text_scale);
            play_sound(crit_hit_impct_sound_pool_tag);
        }
    }
    go_back();
}

void Pistol_Bullet::SetBulletTrail(engine::Object& trail) { bulletTrail = &trail; }

// The trail gets its own return timer and loses its parent, so it can finish where it is instead
// of leaving with the bullet.
void Pistol_Bullet::DetachBulletTrail() {
    if (!bulletTrail) return;
    start_timed_return(*bulletTrail);
    bulletTrail->set_parent(nullptr);
}

// Unlike go_back(), this sends the bullet back on its timer, not at once.
void Pistol_Bullet::HandleDiscardToPool() {
    start_timed_return(object());
    DetachBulletTrail();
}

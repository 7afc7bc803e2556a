#include "game/combat/gun/pistol_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/geometry.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/fx/damage_numbers.h"
#include "engine/media/camera.h"
#include "engine/media/trail_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/rig/recoil.h"
#include "engine/ui/button.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/custom_range_ai_type_1.h"
#include "game/combat/ai/frozen_debuff.h"
#include "game/combat/ai/health_bar_world_space_manager.h"
#include "game/combat/ai/muzzle_generator.h"
#include "game/combat/gun/absolute_zero.h"
#include "game/combat/gun/ammo_manager.h"
#include "game/combat/gun/careless.h"
#include "game/combat/gun/extra_draw.h"
#include "game/combat/gun/pistol_bullet.h"
#include "game/combat/spawn/contact_point_detector.h"
#include "game/core/loadout_ports.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/pool_object_attach_handler.h"
#include "game/core/pool/pooled_copy_reset.h"
#include "game/core/pool/pooler_object_naming.h"
#include "game/core/pool/return_to_pooler_after_time.h"
#include "game/core/pool/simultaneous_sounds_pool_manager.h"
#include "game/core/shooter_player_health.h"
#include "game/core/util/equipment_keys.h"

namespace maths = engine::maths;

namespace {

// How far a bounce that hits nothing draws its trail.
constexpr float kMissedBounceLength = 100.0f;

std::optional<std::string> equipped_weapon() {
    return EquipmentSlotsPort::Instance().getcurrent_EquipmentNameBySlot(Equipment_Slot_Key::Wepaon);
}

int32_t skill_level(const char* name) {
    return SkillLevelsPort::HasReference() ? SkillLevelsPort::Instance().getSkillLevel(name) : 0;
}

// A scene without a sound manager shoots in silence.
void play_sound(const std::string& tag) {
    if (SimultaneousSounds_Pool_Manager::HasReference())
        SimultaneousSounds_Pool_Manager::Instance().generate_sound(tag);
}

// An effect taken from the pool at the pose that goes back on its own timer; nothing when the
// pool has none to give.
engine::Object* timed_effect(const std::string& tag, const engine::Vec3& point,
                             const engine::Quat& rotation) {
    engine::Object* copy = Tessaline::ObjectPooler::Instance().GetFromPool(tag, point, rotation);
    if (!copy) return nullptr;
    if (auto* back = copy->get<Return_to_pooler_after_time>())
        back->start_delay_remove();
    else
        engine::log::warning(copy->name() + " has no Return_to_pooler_after_time to go back with.");
    return copy;
}

}  // namespace

void Pistol_Manager::start() {
    if (shootButton) shootButton->add_listener(*this, [this] { OnShootButtonPressed(); });
}

// A gun with no player health assigned treats the player as alive.
bool Pistol_Manager::player_dead() const { return player_Health && player_Health->isDead; }

void Pistol_Manager::OnShootButtonPressed() {
    if (canShoot) start_routine(ShootWithDelay());
}

void Pistol_Manager::set_fire_frequency() {
    const StatsPort& table = StatsPort::Instance();
    const float speed = table.getStat("AttackSpeed");
    if (speed == 0.0f) {
        shoot_frequency = max_speed;
        return;
    }
    shoot_frequency = max_speed + (min_speed - max_speed) * maths::clamp01(speed / table.max_attack_speed());
}

engine::Routine Pistol_Manager::ShootWithDelay() {
    set_fire_frequency();
    const std::optional<std::string> weapon = equipped_weapon();
    Ammo_Manager* ammo = Ammo_Manager::HasReference() ? &Ammo_Manager::Instance() : nullptr;
    if (ammo && ammo->isWeaponReloading(weapon)) {
        co_await engine::wait_seconds(shoot_frequency);
        co_return;
    }
    if (ammo && ammo->IsAmmoDepleted(weapon)) {
        engine::log::info("Ammo depleted for " + weapon.value_or("") + ". Cannot shoot.");
        co_return;
    }
    // An empty magazine left by a reload that was cut short starts its reload instead of firing.
    if (ammo && !ammo->ConsumeWeaponAmmo(weapon, 1)) {
        co_await engine::wait_seconds(shoot_frequency);
        co_return;
    }
    if (extra_Draw) extra_Draw->on_shoot();
    // canShoot drops only on the path that really fires, so a tap refused above leaves the gun as
    // it was.
    canShoot = false;
    fire();
    co_await engine::wait_seconds(shoot_frequency);
    // If the player died during the interval, the gun stays locked until something such as reset()
    // opens it again.
    if (!player_dead()) canShoot = true;
}

void Pistol_Manager::extra_Shoot() {
    // An extra shot still pending when the player died, or the gun was put away, is dropped.
    if (player_dead() || !active_and_enabled()) return;
    fire();
}

void Pistol_Manager::fire() {
    if (detectionType == DetectionType::Raycast)
        ray_shoot();
    else
        shoot_projectile();
}

// The first entry whose name matches exactly wins. The pointer refers into weapon_Effects, so it
// must not be kept across a change to that vector.
const Pistol_Manager::Weapon_effect* Pistol_Manager::getWeaponEffectByWeaponName(
    const std::optional<std::string>& weaponName) const {
    if (!weaponName) return nullptr;
    for (const Weapon_effect& e : weapon_Effects)
        if (e.weapon_mame == *weaponName) return &e;
    return nullptr;
}

// Recoil and animation play whatever the weapon; the muzzle effect also needs a matching entry.
void Pistol_Manager::shot_feedback(const std::optional<std::string>& weapon, const Weapon_effect* effect) {
    if (recoil) recoil->fire(recoil_force);
    if (animator) animator->play(fire_animator_name);
    if (weapon && effect && effect->muzzle_Generator) effect->muzzle_Generator->generate_muzzle();
}

void Pistol_Manager::ray_shoot() {
    const std::optional<std::string> weapon = equipped_weapon();
    const Weapon_effect* effect = getWeaponEffectByWeaponName(weapon);
    shot_feedback(weapon, effect);

    engine::Camera* camera = engine::Camera::main_camera(runtime());
    if (!camera) return;
    const engine::Vec2 centre{static_cast<float>(camera->screen_width() / 2),
                              static_cast<float>(camera->screen_height() / 2)};
    // Aim comes from the camera, so the shot lands under the middle of the screen; the gun's own
    // position only sets where the trail starts.
    const engine::Ray ray = camera->ray_through_screen_point(centre);
    const auto hit = engine::PhysicsWorld::of(runtime()).ray_cast(ray.origin, ray.direction, engine::kNoLimit,
                                                                  target_layerMask);
    // A miss ends here: the shot feedback has already played, but no trail, impact or bounce
    // follows.
    if (!hit || !hit->collider) return;

    if (shootPosition) spawn_trail(effect, shootPosition->transform().position(), hit->point);
    if (weapon && effect) play_sound(effect->impact_sound_pool_tag);
    engine::Collider& collider = *hit->collider;
    // Other surfaces in target_layerMask take no damage but still get the impact effect and the
    // bounce.
    if (engine::layer_in_mask(collider.object().layer(), enemy_layerMask)) handle_hit_enemy(collider, *hit);
    generate_impact(weapon, effect, hit->point, maths::look_rotation(hit->normal));
    create_raycast_ricochet(*hit, ray.direction, ricochet_count, weapon, effect);
}

void Pistol_Manager::handle_hit_enemy(engine::Collider& collider, const engine::RayHit& hit) {
    auto* detector = collider.object().get<ContactPointDetector>();
    engine::Object* character = detector ? detector->root.get() : nullptr;
    if (!character) return;

    auto* melee = character->get<Custom_Combo_AI_Type_1>();
    auto* ranged = character->get<Custom_Range_AI_Type_1>();
    if (melee && melee->enable_ai_when_get_hit) {
        melee->on_get_hit();
        engine::log::info("Custom_Combo_AI_Type_1 was hit and on_get_hit() was called.");
    }
    if (ranged && ranged->enable_ai_when_get_hit) {
        ranged->on_get_hit();
        engine::log::info("Custom_Range_AI_Type_1 was hit and on_get_hit() was called.");
    }

    float damage = StatsPort::Instance().getStat("AttackPower");
    float bonus = 0.0f;
    const engine::Quat facing = maths::look_rotation(hit.normal);

    const int32_t freeze_level = skill_level("Absolute_Zero");
    if (freeze_level > 0 && Absolute_Zero::HasReference() && !Absolute_Zero::Instance().is_cooldown) {
        Absolute_Zero& skill = Absolute_Zero::Instance();
        skill.is_cooldown = true;
        skill.cooldownTimer = 0.0f;
        bonus = skill.additional_damage_bonus_percentage;
        generate_absolute_zero_impact(*character, collider, hit.point, facing);
        if (auto* freeze = character->get<Frozen_Debuff>()) {
            freeze->debuffAmount = skill.freeze_amount(freeze_level);
            freeze->ApplyDebuff();
        }
    }

    const int32_t careless_level = skill_level("Careless");
    if (careless_level > 0 && Careless::HasReference() &&
        ((melee && !melee->isChasing) || (ranged && !ranged->isChasing)))
        bonus += Careless::Instance().bonus(careless_level);

    damage = damage + damage * bonus;
    const bool head = collider.object().compare_tag("Head");
    if (head) damage *= 2.0f;

    auto* health = character->get<AI_Health_Creep>();
    if (health) health->applyDamage(damage);
    if (auto* bar = character->get_in_children<Health_Bar_World_Space_Manager>()) bar->apply_damage(damage);
    engine::log::info("Damage: " + engine::text::float_text(damage));

    const engine::Vec3 at =
        health && health->float_text_point ? health->float_text_point->transform().position() : hit.point;
    engine::DamageNumbers::of(runtime())
        .spawn(head ? crit_damage_text_Prefab : normal_damage_text_Prefab, at,
               "-" + engine::text::fixed(damage, 1))
        .set_scale(damage_text_scale);
    play_sound(crit_hit_impct_sound_pool_tag);
}

void Pistol_Manager::generate_absolute_zero_impact(engine::Object& character, engine::Collider& collider,
                                                   const engine::Vec3& point, const engine::Quat& rotation) {
    engine::Object* impact = timed_effect(Absolute_Zero::Instance().impact_pool_tag, point, rotation);
    if (!impact) return;
    // Parenting to the struck collider rather than to the character's root lets the effect follow
    // that part as it moves.
    impact->set_parent(&collider.object());
    // It goes back to the pool with the enemy, or on its own timer, whichever comes first.
    if (auto* handler = character.get<Pool_Object_Attach_Handler>()) handler->OnAttach(*impact);
}

void Pistol_Manager::generate_impact(const std::optional<std::string>& weapon, const Weapon_effect* effect,
                                     const engine::Vec3& point, const engine::Quat& rotation) {
    if (weapon && effect) timed_effect(effect->impact_pool_tag, point, rotation);
}

engine::Object& Pistol_Manager::place_marker(const engine::Vec3& point) {
    // Created on the first bounce, and again if the object has been destroyed since.
    if (!last_hit_point_) last_hit_point_ = &runtime().create_object("LastHitPoint");
    last_hit_point_->transform().set_position(point);
    return *last_hit_point_;
}

// Follows the shot from surface to surface for up to count bounces; zero or less gives none. The
// bounces are all resolved within this one call, so their trails set off together rather than one
// after another.
void Pistol_Manager::create_raycast_ricochet(const engine::RayHit& first, const engine::Vec3& incoming,
                                             int32_t count, const std::optional<std::string>& weapon,
                                             const Weapon_effect* effect) {
    auto& physics = engine::PhysicsWorld::of(runtime());
    engine::RayHit previous = first;
    engine::Vec3 direction_in = incoming;
    for (; count > 0; --count) {
        // Mirrors the direction about the surface normal: a shot travelling (0.6, -0.8, 0) onto a
        // floor with normal (0, 1, 0) leaves as (0.6, 0.8, 0).
        const engine::Vec3 reflected = maths::reflect(direction_in, previous.normal);
        const engine::Vec3 direction = maths::normalize_safe(reflected);
        const engine::Vec3 start = place_marker(previous.point).transform().position();
        const auto next = physics.ray_cast(start, direction, engine::kNoLimit, target_layerMask);
        // With nothing hit there is no surface to reflect from, so the remaining bounces are
        // dropped after one trail of fixed length.
        if (!next || !next->collider) {
            const engine::Vec3 far = start + direction * kMissedBounceLength;
            spawn_trail(effect, start, far);
            generate_impact(weapon, effect, far, maths::look_rotation(far));
            return;
        }
        spawn_trail(effect, start, next->point);
        engine::Collider& collider = *next->collider;
        if (engine::layer_in_mask(collider.object().layer(), enemy_layerMask))
            handle_hit_enemy(collider, *next);
        generate_impact(weapon, effect, next->point, maths::look_rotation(next->normal));
        // The next bounce reflects off the surface just struck, using the direction that reached
        // it, so both values have to move on together.
        previous = *next;
        direction_in = direction;
    }
}

void Pistol_Manager::spawn_trail(const Weapon_effect* effect, const engine::Vec3& from,
                                 const engine::Vec3& to) {
    if (!effect || !effect->ray_cast_trail) return;
    engine::Object* trail = nullptr;
    // One pass looks for a trail of the same prefab and drops entries whose object has been
    // destroyed. Removal moves the last entry into the gap, so i stays put to test the newcomer:
    // with A destroyed in [A, B, C], the list becomes [C, B] and C is looked at next.
    for (std::size_t i = 0; i < idle_trails_.size();) {
        IdleTrail& idle = idle_trails_[i];
        const bool gone = !idle.object;
        const bool match = !gone && idle.prefab == effect->ray_cast_trail.name;
        if (match) trail = idle.object.get();
        if (gone || match) {
            idle = std::move(idle_trails_.back());
            idle_trails_.pop_back();
            if (match) break;
            continue;
        }
        ++i;
    }
    if (trail) {
        trail->transform().set_position_and_rotation(from, maths::kIdentity);
        trail->set_active(true);
        // The clear has to follow the move, or the renderer could draw a streak from the old end
        // point to the new start.
        if (auto* renderer = trail->get_in_children<engine::TrailRenderer>()) renderer->clear();
    } else {
        trail = &runtime().instantiate(effect->ray_cast_trail, from, maths::kIdentity);
    }
    auto* renderer = trail->get_in_children<engine::TrailRenderer>();
    // Without a renderer the time is zero, and SpawnTrail() then jumps to the end after one frame.
    const float trailTime = renderer ? renderer->time : 0.0f;
    start_routine(
        SpawnTrail(engine::Ref<engine::Object>(trail), effect->ray_cast_trail.name, from, to, trailTime));
}

// The arguments are taken by value because the routine goes on after spawn_trail() has returned.
// The trail object may be destroyed during a wait, hence the test after each one.
engine::Routine Pistol_Manager::SpawnTrail(engine::Ref<engine::Object> trail, std::string prefab,
                                           engine::Vec3 from, engine::Vec3 to, float trailTime) {
    for (float t = 0.0f; t < 1.0f;) {
        if (!trail) co_return;
        trail->transform().set_position(from + (to - from) * maths::clamp01(t));
        // The flight takes trailTime whatever the distance: at 0.5 seconds and 0.1 seconds a
        // frame, t rises by 0.2 a frame. A zero time skips the division and ends the loop.
        t = trailTime > 0.0f ? t + runtime().delta_time() / trailTime : 1.0f;
        co_await engine::next_frame();
    }
    if (!trail) co_return;
    trail->transform().set_position(to);
    // The trail fades over its trail time; then it waits for the next shot instead of going.
    co_await engine::wait_seconds(trailTime);
    if (!trail) co_return;
    trail->set_active(false);
    // Listed only once it has finished and been switched off, so a trail still in flight cannot be
    // handed to another shot.
    idle_trails_.push_back({prefab, trail});
}

void Pistol_Manager::shoot_projectile() {
    const engine::Vec3 position =
        shootPosition ? shootPosition->transform().position() : transform().position();
    const engine::Quat rotation =
        shootPosition ? shootPosition->transform().rotation() : transform().rotation();
    engine::Object* bullet =
        Tessaline::ObjectPooler::Instance().GetFromPool(bullet_poolTag, position, rotation);
    if (!bullet) return;
    const std::optional<std::string> weapon = equipped_weapon();
    shot_feedback(weapon, getWeaponEffectByWeaponName(weapon));
    if (auto* reset = bullet->get_in_children<PooledCopyReset>(true))
        reset->reset_pool_object(bullet_poolTag);
    else
        engine::log::warning(bullet->name() + " has no Pooler_Object_Reset to reset.");
    if (auto* component = bullet->get_in_children<Pistol_Bullet>(true)) component->init_force();
}

void Pistol_Manager::set_sequentially_name(engine::Object& obj, const std::string& poolTag) {
    if (!sequentially_naming) return;
    auto* naming = obj.get<Pooler_Object_Naming>();
    if (!naming || naming->has_naming) return;
    // has_naming keeps an object that is already numbered from being renamed on a later call. With
    // the tag "Pistol_Bullet" and the counter at 1, the name becomes "Pistol_Bullet1" and the
    // counter moves to 2.
    obj.set_name(poolTag + std::to_string(nextSequentialNumber));
    nextSequentialNumber = maths::saturating_add(nextSequentialNumber, 1);
    naming->has_naming = true;
}

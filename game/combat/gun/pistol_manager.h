#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/ray_hit.h"
#include "game/core/loadout_ports.h"

namespace engine {
class Animator;
class Button;
class Collider;
class Recoil;
struct Ray;
}  // namespace engine
class Extra_Draw;
class Muzzle_Generator;
class ShooterPlayerHealth;

// The shooter player's gun. A tap fires once per fire interval (from "AttackSpeed") while the
// equipped weapon is neither reloading nor spent: an instant ray from the screen centre that
// bounces with the "Ricochet" skill, or a pooled bullet.
class Pistol_Manager : public SingletonThrough<Pistol_Manager, RicochetPort> {
public:
    enum class DetectionType : int32_t { Raycast = 0, Projectile = 1 };

    struct Weapon_effect {
        // A trail renderer template; its trail time paces the trail's flight.
        engine::Prefab ray_cast_trail;
        std::string impact_sound_pool_tag;
        std::string equipment_slot_key;
        std::string impact_pool_tag;
        // The weapon item this belongs to.
        std::string weapon_mame;
        engine::Ref<Muzzle_Generator> muzzle_Generator;
    };

    engine::Ref<engine::Animator> animator;
    std::string fire_animator_name;
    engine::Ref<ShooterPlayerHealth> player_Health;
    DetectionType detectionType = DetectionType::Raycast;
    engine::Ref<Extra_Draw> extra_Draw;
    engine::Ref<engine::Object> shootPosition;
    // Shortest and longest fire interval, seconds.
    float min_speed = 0.1f;
    float max_speed = 1.0f;
    float shoot_frequency = 0.5f;
    engine::Ref<engine::Button> shootButton;
    std::string bullet_poolTag = "Pistol_Bullet";
    bool canShoot = true;
    std::vector<Weapon_effect> weapon_Effects;
    // Damage-number styles of a head hit and of any other hit.
    std::string crit_damage_text_Prefab;
    std::string normal_damage_text_Prefab;
    float damage_text_scale = 0.35f;
    engine::LayerMask target_layerMask = engine::kAllLayers;
    engine::LayerMask enemy_layerMask = 0;
    engine::Ref<engine::Recoil> recoil;
    float recoil_force = 1.0f;
    std::string crit_hit_impct_sound_pool_tag;
    bool ricochet = false;
    int32_t ricochet_count = 1;
    void set_ricochet(bool on, int32_t count) override {
        ricochet = on;
        ricochet_count = count;
    }
    bool sequentially_naming = false;
    int32_t nextSequentialNumber = 1;

    void start() override;

    void OnShootButtonPressed();
    // The "Extra_Draw" shot: no round, no interval, no reload or spent test.
    void extra_Shoot();
    void set_fire_frequency();
    void reset() { canShoot = true; }
    void set_sequentially_name(engine::Object& obj, const std::string& poolTag);
    const Weapon_effect* getWeaponEffectByWeaponName(const std::optional<std::string>& weaponName) const;

    void ray_shoot();
    void shoot_projectile();
    void handle_hit_enemy(engine::Collider& collider, const engine::RayHit& hit);

    // The bounce marker; one object moved to each bounce point.
    engine::Object* lastHitPointTransform() const { return last_hit_point_.get(); }

private:
    engine::Routine ShootWithDelay();
    void fire();
    void shot_feedback(const std::optional<std::string>& weapon, const Weapon_effect* effect);
    void generate_impact(const std::optional<std::string>& weapon, const Weapon_effect* effect,
                         const engine::Vec3& point, const engine::Quat& rotation);
    void generate_absolute_zero_impact(engine::Object& character, engine::Collider& collider,
                                       const engine::Vec3& point, const engine::Quat& rotation);
    void create_raycast_ricochet(const engine::RayHit& hit, const engine::Vec3& direction, int32_t count,
                                 const std::optional<std::string>& weapon, const Weapon_effect* effect);
    engine::Object& place_marker(const engine::Vec3& point);
    void spawn_trail(const Weapon_effect* effect, const engine::Vec3& from, const engine::Vec3& to);
    engine::Routine SpawnTrail(engine::Ref<engine::Object> trail, std::string prefab, engine::Vec3 from,
                               engine::Vec3 to, float trailTime);
    bool player_dead() const;

    engine::Ref<engine::Object> last_hit_point_;
    // Trail objects that finished their flight, kept for the next shots instead of destroyed.
    struct IdleTrail {
        std::string prefab;
        engine::Ref<engine::Object> object;
    };
    std::vector<IdleTrail> idle_trails_;
};

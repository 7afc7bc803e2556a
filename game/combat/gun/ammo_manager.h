#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/media/audio_clip.h"
#include "game/core/loadout_ports.h"

namespace engine {
class Animator;
class AudioSource;
class FullBodySolver;
class Text;
}  // namespace engine
class ShooterPlayerHealth;

// The gun's ammunition: one record per weapon with a magazine and a finite reserve, the timed
// automatic reload, the HUD text "magazine/reserve", and what happens once everything is spent.
class Ammo_Manager : public SingletonThrough<Ammo_Manager, WeaponAmmoPort> {
public:
    struct AmmoData {
        std::string slot_key;
        // The weapon item's name as the equipment knows it.
        std::string equipment_name;
        // Every round the weapon may fire in the level.
        int32_t totalAmmoCapacity = 0;
        // The reserve not yet loaded.
        int32_t totalRemainingAmmoCapacity = 0;
        int32_t bulletsPerMagazine = 0;
        int32_t current_magazine = 0;
        // Rounds loaded so far; with the reserve it always makes up the capacity.
        int32_t current_comsume_ammo = 0;
        bool reloading = false;
        // How long the solver weight takes to go down, and again to come back up.
        float reload_animation_lerp_duration = 0.5f;
        bool inited = false;
        engine::Ref<engine::Object> weapon_image;
    };

    // The reload time of a "ReloadSpeed" value, as a stand-alone converter.
    struct ReloadSpeedConverter {
        float reloadSpeed = 0.0f;
        float GetSeconds() const;
        void LogSeconds() const;
    };

    engine::Ref<ShooterPlayerHealth> player_Health;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClipHandle reload_clip;
    std::string reload_animation_name;
    engine::Ref<engine::FullBodySolver> fullBodySolver;
    engine::Ref<engine::Text> ammoText;
    std::string current_weapon_name;
    engine::RoutineHandle reloadCoroutine;
    std::vector<AmmoData> ammo_Manager;

    // 5 s at speed 1 down to 0.25 s at 175; never below 0, and 0 for a speed the curve has no
    // value for.
    static float reload_seconds(float reloadSpeed);

    void init();
    void SetWeapon_And_Ammo(const std::optional<std::string>& weaponName, bool loadMagazine) override;
    void SwitchWeapon(const std::string& weaponName);
    // Takes the rounds of one shot; without a name the weapon shown is meant. False when no
    // round could be taken because the magazine was already empty: the reload starts instead.
    bool ConsumeWeaponAmmo(const std::optional<std::string>& equipmentName, int32_t amount);
    bool isWeaponReloading(const std::optional<std::string>& weaponName) const;
    bool IsAmmoDepleted(const std::optional<std::string>& weaponName) const;
    void IncreaseAmmo(int32_t amount);
    // The rewarded refill: the weapon as full as on its first load.
    void ResetWeaponBullet(const std::optional<std::string>& weaponName);
    void delay_check();

    void awake() override;
    void update() override;

private:
    struct ReloadGuard;

    AmmoData* find(const std::optional<std::string>& name);
    const AmmoData* find(const std::optional<std::string>& name) const;
    int32_t magazine_size() const;
    void show_hud(int32_t magazine, int32_t reserve);
    bool player_dead() const;
    void start_reload(std::size_t record);
    engine::Routine Reload(std::size_t record);
};

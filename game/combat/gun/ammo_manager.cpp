#include "game/combat/gun/ammo_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/input/input_state.h"
#include "engine/media/audio_source.h"
#include "engine/rig/ik_solver.h"
#include "engine/ui/text.h"
#include "game/combat/gun/out_of_bullet_manager.h"
#include "game/core/flow_ports.h"
#include "game/core/loadout_ports.h"
#include "game/core/shooter_player_health.h"
#include "game/core/util/equipment_keys.h"

namespace maths = engine::maths;

// A reload that ends before its natural end (the player's death, a newer reload that stops
// it, the manager going away) must not leave the weapon marked as reloading for ever, nor the
// body solver lowered: the weapon would never fire again, not even after a revive.
struct Ammo_Manager::ReloadGuard {
    engine::Ref<Ammo_Manager> manager;
    std::size_t record;
    // Set once the rounds are in and reloading is cleared; an ending after that has only the
    // solver weight left to restore.
    bool loaded = false;
    bool finished = false;

    ~ReloadGuard() {
        Ammo_Manager* m = manager.get();
        if (!m || finished) return;
        // The record is held as an index, so it is checked against the list's size before use.
        if (!loaded && record < m->ammo_Manager.size()) m->ammo_Manager[record].reloading = false;
        // A dead player's pose belongs to the death and the revive, which set the weight themselves.
        if (m->fullBodySolver && !m->player_dead()) m->fullBodySolver->set_position_weight(1.0f);
    }
};

float Ammo_Manager::reload_seconds(float reloadSpeed) {
    // Speed 30 gives log10(2.5), about 0.398, and so about 3.11 s. From a speed of about 200 the
    // curve drops below zero and the clamp below takes over.
    const float seconds = 5.0f - 4.75f * std::log10((reloadSpeed - 1.0f) / 174.0f * 9.0f + 1.0f);
    // Speeds below about -18.3 make the logarithm's argument negative and the result NaN. This
    // test must come before std::max, which would hand the NaN back.
    if (std::isnan(seconds)) return 0.0f;
    return std::max(seconds, 0.0f);
}

float Ammo_Manager::ReloadSpeedConverter::GetSeconds() const { return reload_seconds(reloadSpeed); }

void Ammo_Manager::ReloadSpeedConverter::LogSeconds() const {
    engine::log::info("Reload Speed: " + engine::text::float_text(reloadSpeed) +
                      ", Seconds: " + engine::text::float_text(GetSeconds()));
}

void Ammo_Manager::awake() {
    // The name must match the one ConsumeWeaponAmmo passes to invoke.
    expose("delay_check", [this] { delay_check(); });
}

void Ammo_Manager::update() {
    if (engine::InputState::of(runtime()).pressed(engine::Key::A)) IncreaseAmmo(1);
}

void Ammo_Manager::init() {
    if (!HasReference()) return;
    SetWeapon_And_Ammo(
        EquipmentSlotsPort::Instance().getcurrent_EquipmentNameBySlot(Equipment_Slot_Key::Wepaon), true);
}

Ammo_Manager::AmmoData* Ammo_Manager::find(const std::optional<std::string>& name) {
    if (!name) return nullptr;
    for (AmmoData& r : ammo_Manager)
        if (r.equipment_name == *name) return &r;
    return nullptr;
}

const Ammo_Manager::AmmoData* Ammo_Manager::find(const std::optional<std::string>& name) const {
    if (!name) return nullptr;
    for (const AmmoData& r : ammo_Manager)
        if (r.equipment_name == *name) return &r;
    return nullptr;
}

int32_t Ammo_Manager::magazine_size() const {
    return maths::round_to_int(StatsPort::Instance().getStat("BulletCount_Per_Magazine"));
}

void Ammo_Manager::show_hud(int32_t magazine, int32_t reserve) {
    if (ammoText) ammoText->set_text(std::to_string(magazine) + "/" + std::to_string(reserve));
}

bool Ammo_Manager::player_dead() const { return player_Health && player_Health->isDead; }

void Ammo_Manager::SetWeapon_And_Ammo(const std::optional<std::string>& weaponName, bool loadMagazine) {
    // All images are hidden before the lookup, so an unknown or absent name leaves no weapon image
    // showing, while the HUD text and current_weapon_name keep their old values.
    for (AmmoData& r : ammo_Manager)
        if (r.weapon_image) r.weapon_image->set_active(false);
    AmmoData* r = find(weaponName);
    if (!r) return;
    // A weapon that has had its first load keeps its counts, so equipping it again never loads
    // another magazine from the reserve.
    if (r->inited) {
        SwitchWeapon(*weaponName);
        return;
    }
    int32_t magazine = r->current_magazine;
    // With capacity 30 and a magazine of 12, the first load gives 12 in the magazine, 12 loaded so
    // far and 18 in reserve. Without loadMagazine the record is only displayed and still awaits
    // its first load.
    if (loadMagazine) {
        magazine =
            std::min(magazine_size(), maths::saturating_sub(r->totalAmmoCapacity, r->current_comsume_ammo));
        r->inited = true;
        r->current_magazine = magazine;
        r->current_comsume_ammo = maths::saturating_add(r->current_comsume_ammo, magazine);
        r->totalRemainingAmmoCapacity = maths::saturating_sub(r->totalAmmoCapacity, r->current_comsume_ammo);
    }
    show_hud(magazine, r->totalRemainingAmmoCapacity);
    if (r->weapon_image) r->weapon_image->set_active(true);
    current_weapon_name = *weaponName;
}

void Ammo_Manager::SwitchWeapon(const std::string& weaponName) {
    for (AmmoData& r : ammo_Manager)
        if (r.weapon_image) r.weapon_image->set_active(false);
    AmmoData* r = find(weaponName);
    if (!r) return;
    if (r->weapon_image) r->weapon_image->set_active(true);
    show_hud(r->current_magazine, r->totalRemainingAmmoCapacity);
    current_weapon_name = weaponName;
}

bool Ammo_Manager::ConsumeWeaponAmmo(const std::optional<std::string>& equipmentName, int32_t amount) {
    const std::optional<std::string> name =
        equipmentName ? equipmentName : std::optional(current_weapon_name);
    AmmoData* r = nullptr;
    for (AmmoData& candidate : ammo_Manager) {
        if (candidate.equipment_name == *name && !candidate.reloading) {
            r = &candidate;
            break;
        }
    }
    // An unknown weapon, or one that is reloading, has nothing deducted and still returns true;
    // false is kept for the empty magazine below.
    if (!r) return true;
    // The reload outlives this call, so it gets an index; a pointer would dangle if the list were
    // reallocated meanwhile.
    const std::size_t index = static_cast<std::size_t>(r - ammo_Manager.data());
    const bool has_reserve = r->current_comsume_ammo < r->totalAmmoCapacity;
    if (r->current_magazine <= 0 && has_reserve) {
        // An empty magazine with nothing reloading it (its reload was cut short): no round to
        // fire, so the reload starts now instead.
        start_reload(index);
        SetWeapon_And_Ammo(name, false);
        return false;
    }
    r->current_magazine = maths::saturating_sub(r->current_magazine, amount);
    if (r->current_magazine <= 0) {
        if (has_reserve) {
            start_reload(index);
        } else {
            engine::log::info("Total Ammo Capacity exhausted");
            // Taking 3 rounds from a last 1 leaves -2. Resetting to 0 matters because
            // IsAmmoDepleted tests for a sum of exactly 0.
            r->current_magazine = 0;
            invoke("delay_check", 3.0);
        }
    }
    // Passing false refreshes the image and HUD without loading; it also makes the fired weapon
    // the current one.
    SetWeapon_And_Ammo(name, false);
    return true;
}

void Ammo_Manager::start_reload(std::size_t record) {
    // The old routine must be stopped first: its guard clears the reloading flag, which would undo
    // the flag of a new reload of the same weapon.
    reloadCoroutine.stop();
    reloadCoroutine = start_routine(Reload(record));
}

bool Ammo_Manager::isWeaponReloading(const std::optional<std::string>& weaponName) const {
    const AmmoData* r = find(weaponName);
    return r && r->reloading;
}

bool Ammo_Manager::IsAmmoDepleted(const std::optional<std::string>& weaponName) const {
    const AmmoData* r = find(weaponName);
    return r && maths::saturating_add(r->totalRemainingAmmoCapacity, r->current_magazine) == 0;
}

void Ammo_Manager::IncreaseAmmo(int32_t amount) {
    for (AmmoData& r : ammo_Manager) {
        // A reloading weapon is skipped because the reload overwrites its magazine when it
        // completes.
        if (r.equipment_name != current_weapon_name || r.reloading) continue;
        // Added rounds do not come out of the reserve and may exceed the magazine size: 12/18
        // becomes 13/18.
        r.current_magazine = maths::saturating_add(r.current_magazine, amount);
        show_hud(r.current_magazine, r.totalRemainingAmmoCapacity);
        return;
    }
}

void Ammo_Manager::ResetWeaponBullet(const std::optional<std::string>& weaponName) {
    AmmoData* r = find(weaponName);
    if (!r) return;
    // Starts over from full capacity whatever was fired before: capacity 30 with a magazine of 12
    // returns to 12/18.
    const int32_t magazine = std::min(magazine_size(), r->totalAmmoCapacity);
    r->current_magazine = magazine;
    r->current_comsume_ammo = magazine;
    r->totalRemainingAmmoCapacity = maths::saturating_sub(r->totalAmmoCapacity, magazine);
    if (*weaponName == current_weapon_name) {
        show_hud(r->current_magazine, r->totalRemainingAmmoCapacity);
        if (r->weapon_image) r->weapon_image->set_active(true);
    }
    // Marks the first load as done, so a later SetWeapon_And_Ammo does not take a second magazine.
    r->inited = true;
}

void Ammo_Manager::delay_check() {
    // A level that was cleared, failed or lost to the player's death meanwhile has had its
    // window; a second one would stack on it.
    if (player_dead()) return;
    LevelInGamePort& level = LevelInGamePort::Instance();
    if (level.level_ended()) return;
    Out_Of_Bullet_Manager& window = Out_Of_Bullet_Manager::Instance();
    if (window.current_refill_amount < window.max_refill_amount)
        window.on_out_of_bullet();
    else
        level.on_level_failed();
}

engine::Routine Ammo_Manager::Reload(std::size_t record) {
    if (player_dead()) co_return;
    ReloadGuard guard{engine::Ref<Ammo_Manager>(this), record};
    ammo_Manager[record].reloading = true;
    if (audioSource) {
        audioSource->set_clip(reload_clip);
        audioSource->play();
    }
    const float duration = ammo_Manager[record].reload_animation_lerp_duration;
    engine::log::info(engine::text::float_text(duration));

    for (float t = 0.0f; t < duration; t += runtime().delta_time()) {
        if (player_dead()) co_return;
        if (fullBodySolver) fullBodySolver->set_position_weight(1.0f - maths::clamp01(t / duration));
        co_await engine::next_frame();
    }
    if (fullBodySolver) fullBodySolver->set_position_weight(0.0f);

    const float speed = StatsPort::Instance().getStat("ReloadSpeed");
    const float seconds = reload_seconds(speed);
    engine::log::info("reload speed" + engine::text::float_text(speed));
    engine::log::info("Reload Speed: " + engine::text::float_text(speed) +
                      ", Seconds: " + engine::text::float_text(seconds));
    if (animator) animator->set_trigger(reload_animation_name);
    co_await engine::wait_seconds(seconds);

    if (player_dead()) co_return;
    AmmoData& r = ammo_Manager[record];
    const int32_t magazine = std::min(magazine_size(), r.totalRemainingAmmoCapacity);
    r.current_magazine = magazine;
    r.current_comsume_ammo = maths::saturating_add(r.current_comsume_ammo, magazine);
    r.totalRemainingAmmoCapacity = maths::saturating_sub(r.totalRemainingAmmoCapacity, magazine);
    r.reloading = false;
    guard.loaded = true;
    // A weapon swapped in during the reload keeps the HUD; the rounds go to the weapon reloaded.
    const bool shown = r.equipment_name == current_weapon_name;
    if (shown) SetWeapon_And_Ammo(r.equipment_name, false);

    const int32_t overload =
        SkillLevelsPort::HasReference() ? SkillLevelsPort::Instance().getSkillLevel("Overload") : 0;
    if (overload >= 1 && overload <= 3) {
        if (shown)
            IncreaseAmmo(overload);
        else
            r.current_magazine = maths::saturating_add(r.current_magazine, overload);
    }

    for (float t = 0.0f; t < duration; t += runtime().delta_time()) {
        if (player_dead()) co_return;
        if (fullBodySolver) fullBodySolver->set_position_weight(maths::clamp01(t / duration));
        co_await engine::next_frame();
    }
    if (fullBodySolver) fullBodySolver->set_position_weight(1.0f);
    guard.finished = true;
}

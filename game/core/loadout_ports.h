#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/core/singleton.h"

// Where the shooter's gun and its progression meet: the gun reads the equipped weapon, the stats
// and the skill levels; the equipment hands the gun a new weapon. Neither side includes the
// other; each port is the singleton of the one manager derived from it (SingletonThrough), so a
// lookup finds that manager through the same cached reference and a missing one raises its error.

class EquipmentSlotsPort : public Singleton<EquipmentSlotsPort> {
public:
    // The item in the slot, or nothing when the slot is empty.
    virtual std::optional<std::string> getcurrent_EquipmentNameBySlot(const std::string& slot) const = 0;

    static std::string singleton_name() { return "Equipment_Manager"; }

protected:
    EquipmentSlotsPort() = default;
};

class StatsPort : public Singleton<StatsPort> {
public:
    virtual float getStat(const std::string& key) const = 0;
    // The attack speed at which the gun fires at its highest rate.
    virtual float max_attack_speed() const = 0;

    static std::string singleton_name() { return "Stats_Manager"; }

protected:
    StatsPort() = default;
};

class SkillLevelsPort : public Singleton<SkillLevelsPort> {
public:
    virtual int32_t getSkillLevel(const std::string& skillName) const = 0;

    static std::string singleton_name() { return "Skill_Manager"; }

protected:
    SkillLevelsPort() = default;
};

class WeaponAmmoPort : public Singleton<WeaponAmmoPort> {
public:
    virtual void SetWeapon_And_Ammo(const std::optional<std::string>& weaponName, bool loadMagazine) = 0;

    static std::string singleton_name() { return "Ammo_Manager"; }

protected:
    WeaponAmmoPort() = default;
};

// The gun's learnable skills as the skill manager pushes the saved levels into them: each is on
// or off and has a level.
class ExtraDrawPort : public Singleton<ExtraDrawPort> {
public:
    bool on_off = false;
    int32_t current_level = 0;

    static std::string singleton_name() { return "Extra_Draw"; }

protected:
    ExtraDrawPort() = default;
};

class AbsoluteZeroPort : public Singleton<AbsoluteZeroPort> {
public:
    int32_t current_level = 0;
    bool on_off = false;

    static std::string singleton_name() { return "Absolute_Zero"; }

protected:
    AbsoluteZeroPort() = default;
};

// The gun's ricochet, which the "Ricochet" skill turns on with its level as the bounce count.
class RicochetPort : public Singleton<RicochetPort> {
public:
    virtual void set_ricochet(bool on, int32_t count) = 0;

    static std::string singleton_name() { return "Pistol_Manager"; }

protected:
    RicochetPort() = default;
};

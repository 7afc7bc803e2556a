#pragma once

#include <cstdint>
#include <string>

#include "engine/core/prefab.h"
#include "engine/core/signal.h"
#include "game/core/singleton.h"

// Where the player, combat and progression layers call into one another's managers. Each port is
// the singleton of the one manager derived from it (SingletonThrough), so a lookup finds that
// manager through the same cached reference and a missing one raises its error.

// The hero-fight games' experience bar, which a thrown brick's hit also pays into.
class ExperienceBarPort : public Singleton<ExperienceBarPort> {
public:
    virtual void AddExp(int32_t expAmount) = 0;

    static std::string singleton_name() { return "Exp_UI_Bar_2D_Space_Manager"; }

protected:
    ExperienceBarPort() = default;
};

// The fight games' spawner of the player's fighter, which the hero selection swaps.
class PlayerCharacterPort : public Singleton<PlayerCharacterPort> {
public:
    virtual void InstantiatePlayerCharacter(const engine::Prefab& characterPrefab) = 0;

    static std::string singleton_name() { return "CharacterInstantiator"; }

protected:
    PlayerCharacterPort() = default;
};

// The player's health manager, which the chasers' blows and the fighter HUD bar's debug key hurt.
class PlayerHealthPort : public Singleton<PlayerHealthPort> {
public:
    virtual void takeDamage(int32_t damage) = 0;

    static std::string singleton_name() { return "HealthManager"; }

protected:
    PlayerHealthPort() = default;
};

// The farm's upgrade and evolution levels, which the monster spawner follows: the evolution picks
// the monsters' pool tag, the upgrade count caps how many are out.
class FarmLevelsPort : public Singleton<FarmLevelsPort> {
public:
    // Empty when no item fits the level.
    virtual std::string GetCurrentPoolerTag() const = 0;
    virtual int32_t GetUpgradeStatsLevel() const = 0;
    // Raised with the new evolution level, and with the new upgrade count.
    virtual engine::Signal<int32_t>& evolution_level_changed() = 0;
    virtual engine::Signal<int32_t>& upgrade_level_changed() = 0;

    static std::string singleton_name() { return "Upgrade_And_Envolution_Manager"; }

protected:
    FarmLevelsPort() = default;
};

#pragma once

#include <string>

#include "engine/core/ref.h"
#include "game/core/singleton.h"

namespace engine {
class Object;
}

// What the layers below the game flow may call on the flow's managers that more than one of
// them reaches. Each port is the singleton of the one manager derived from it (SingletonThrough),
// so a lookup here finds that manager through the same cached reference, and a scene without it
// raises the manager's own missing-reference error.

// The shooter's level: creeps report their deaths, the gun and the player end the level.
class LevelInGamePort : public Singleton<LevelInGamePort> {
public:
    virtual void OnEnemyDeath(engine::Object& enemy) = 0;
    virtual void on_level_failed() = 0;
    virtual void RetryGame() = 0;
    virtual bool level_ended() const = 0;

    static std::string singleton_name() { return "Level_Manager_In_Game"; }

protected:
    LevelInGamePort() = default;
};

// The one-scene-per-level games' level: fighters' deaths count toward it, the player's death
// reports the level's scene.
class LevelTransitionPort : public Singleton<LevelTransitionPort> {
public:
    virtual void enemyDeath() = 0;
    virtual std::string getCurrentLevel_scene_name() = 0;

    static std::string singleton_name() { return "LevelManager_TransitionType"; }

protected:
    LevelTransitionPort() = default;
};

// The revive offer a fallen player or player-role fighter opens.
class ReviveWindowPort : public Singleton<ReviveWindowPort> {
public:
    // Whoever fell; the caller sets it before opening the window.
    engine::Ref<engine::Object> revivve_object;

    virtual void show_revive_window() = 0;

    static std::string singleton_name() { return "Revive_Manager"; }

protected:
    ReviveWindowPort() = default;
};

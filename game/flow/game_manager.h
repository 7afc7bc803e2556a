#pragma once

#include <cstdint>

#include "engine/core/signal.h"
#include "game/combat/ai/info_tag.h"
#include "game/core/game_identity.h"

// Which game this build is, and the save switch that the money, experience, stat and hero
// managers obey. In the shooter it also runs the start-up chain of the progression and
// ammunition managers, at creation and on every scene load.
class GameManager : public GameIdentity {
public:
    using GameType = ::GameType;

    // Scene data; no code writes it.
    bool init_when_awake = false;

    static GameManager& Instance() { return static_cast<GameManager&>(GameIdentity::Instance()); }

    void reset_level();

    // The shooter's start-up chain. A manager missing mid-chain ends it there with the
    // singleton's error; the steps before it stay done.
    void init();
    // The first loading screen is over: go to the transition's preset target.
    void on_loading_end();
    // A transition's hold is over and the new scene is about to be uncovered.
    void on_enter_level();
    void init_2d_pvp_health_bar();
    // Whether the first listed fighter of the role is dead; false when there is none.
    bool check_is_role_dead(Info_TAG::role roletype) const;

    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    engine::Connection scene_loaded_;
};

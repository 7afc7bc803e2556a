#pragma once

#include <cstdint>
#include <string>

#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Button;
class Runtime;
}  // namespace engine
class Tutorial_Phase_1;

namespace scenes::quillet {

// The one scene of the hero-fight and monster-farming game.
inline constexpr const char* kFarmScene = "Farm";

// One hero of the carousel: a brawler of the player's side with its revive countdown and, when
// asked, the iron-chain skill.
engine::Prefab hero_prefab(const std::string& name, float health, int32_t damage, bool chain = false);
// One farm monster kind, pooled under its tag: a brawler of the other side that pays profit and
// experience when it has fallen; a boss frees its place with the boss spawner instead.
engine::Prefab monster_prefab(const std::string& tag, float health, int32_t damage, int32_t profit,
                              bool boss = false);

// The scene's own start-up, after every manager has had its start: the farm upgrades, then the
// spawner that follows them, then the carousel, whose saved hero is placed again; then the spawn
// loop. It also holds the fight button, gives a free hero upgrade point for every evolution,
// and starts the guided first play when the loading overlay has gone.
class FarmStart : public engine::Script {
public:
    engine::Ref<engine::Button> fight_button;
    engine::Ref<Tutorial_Phase_1> tutorial;

    void start() override;
    void update() override;

private:
    bool tutorial_started_ = false;
};

// "Farm", and the developer scene "Quillet_Debug" off the road. With the autopilot, each scene
// also gets the demo player that presses its buttons.
void register_scenes(engine::Runtime& runtime);

// The runner's switch for the autopilot, read when a scene is built.
void set_autopilot(engine::Runtime& runtime, bool on);

}  // namespace scenes::quillet

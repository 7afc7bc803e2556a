#include "scenes/catalog.h"

#include "engine/core/runtime.h"
#include "scenes/demo/demo_scene.h"
#include "scenes/demo_ad_network.h"
#include "scenes/harvoc/harvoc_scenes.h"
#include "scenes/harvoc/harvoc_watcher.h"
#include "scenes/play_watcher.h"
#include "scenes/shooter/shooter_scenes.h"
#include "scenes/shooter/shooter_watcher.h"

namespace scenes {

const std::vector<GameEntry>& games() {
    static const std::vector<GameEntry> list = {
        {"Prendak_3D_Shooting_Gun",
         "Main_Menu",
         "the first-person shooter: five arena levels of melee creeps, coins, experience and skill points",
         {"Main_Menu", "Level_1", "Level_2", "Level_3", "Level_4", "Level_5"}},
        {"Harvoc_Fight",
         scenes::harvoc::kFightScene,
         "the monster fight: farm monsters for coins, buy monsters and heroes, beat a rival per level",
         {scenes::harvoc::kFightScene}},
        {"Demo", "Demo", "a small scene that exercises the engine core and the object pool", {"Demo"}},
    };
    return list;
}

const GameEntry* find_game(const std::string& name) {
    for (const auto& g : games())
        if (g.name == name) return &g;
    return nullptr;
}

const GameEntry& default_game() { return games().front(); }

std::unique_ptr<PlayWatcher> make_watcher(const GameEntry& game) {
    if (game.name == "Prendak_3D_Shooting_Gun") return std::make_unique<shooter::ShooterWatcher>();
    if (game.name == "Harvoc_Fight") return std::make_unique<harvoc::HarvocWatcher>();
    return nullptr;
}

void set_autopilot(engine::Runtime& runtime, bool on) {
    shooter::set_autopilot(runtime, on);
    harvoc::set_autopilot(runtime, on);
}

void register_all(engine::Runtime& runtime) {
    install_demo_ad_network(runtime);
    demo::register_scenes(runtime);
    shooter::register_scenes(runtime);
    harvoc::register_scenes(runtime);
}

}  // namespace scenes

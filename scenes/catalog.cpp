#include "scenes/catalog.h"

#include "engine/core/runtime.h"
#include "scenes/demo/demo_scene.h"
#include "scenes/demo_ad_network.h"
#include "scenes/demo_http_client.h"
#include "scenes/demo_online_backend.h"
#include "scenes/dustrel/dustrel_scenes.h"
#include "scenes/dustrel/dustrel_watcher.h"
#include "scenes/fpgame/fp_scenes.h"
#include "scenes/fpgame/fp_watcher.h"
#include "scenes/harvoc/harvoc_scenes.h"
#include "scenes/harvoc/harvoc_watcher.h"
#include "scenes/play_watcher.h"
#include "scenes/quillet/quillet_scenes.h"
#include "scenes/quillet/quillet_watcher.h"
#include "scenes/shooter/shooter_scenes.h"
#include "scenes/shooter/shooter_watcher.h"

namespace scenes {

namespace {

// Gives every watcher type a plain function of one signature, so its address fits the make_watcher
// pointer of an entry. Watcher must derive from PlayWatcher and be constructible without
// arguments.
template <class Watcher>
std::unique_ptr<PlayWatcher> watch() {
    return std::make_unique<Watcher>();
}

}  // namespace

const std::vector<GameEntry>& games() {
    static const std::vector<GameEntry> list = {
        {"Prendak_3D_Shooting_Gun",
         "Main_Menu",
         "the first-person shooter: five arena levels of melee creeps and gunmen, coins, experience, skill "
         "points, boost and double-reward ads",
         {"Main_Menu", "Level_1", "Level_2", "Level_3", "Level_4", "Level_5", "Shooter_Debug"},
         &shooter::register_scenes,
         &shooter::set_autopilot,
         &watch<shooter::ShooterWatcher>},
        {"Velmora_Dustrel",
         "Loading",
         "brawler fights one scene per level: heroes against a growing enemy line, the saved level and a "
         "leaderboard climb on every pass",
         {"Loading", "Level_1", "Level_2", "Level_3", "Level_4", "Level_5"},
         &dustrel::register_scenes,
         &dustrel::set_autopilot,
         &watch<dustrel::DustrelWatcher>},
        {"Velmora_Quillet",
         "Farm",
         "the hero-fight farm: a guided first play, then heroes brawl farm monsters and bosses for coins and "
         "experience, farm upgrades and evolutions, hero tabs, revives and daily rewards",
         {"Farm", "Quillet_Debug"},
         &quillet::register_scenes,
         &quillet::set_autopilot,
         &watch<quillet::QuilletWatcher>},
        {"Harvoc_Fight",
         scenes::harvoc::kFightScene,
         "the monster fight: farm monsters for coins, buy monsters and heroes, beat a rival per level",
         {scenes::harvoc::kFightScene},
         &harvoc::register_scenes,
         &harvoc::set_autopilot,
         &watch<harvoc::HarvocWatcher>},
        {"Useless",
         scenes::fpgame::kLoadingScene,
         "the first-person melee game: a splash and a timed loading screen, then three arenas of chasers "
         "in hazmat suits, fought with the knife and the block; FP_Debug tries the touch controls",
         {scenes::fpgame::kLoadingScene, "Level_1", "Level_2", "Level_3", scenes::fpgame::kDebugScene},
         &fpgame::register_scenes,
         &fpgame::set_autopilot,
         &watch<fpgame::FpWatcher>},
        {"Demo",
         "Demo",
         "a small scene that exercises the engine core and the object pool",
         {"Demo"},
         &demo::register_scenes,
         nullptr,
         nullptr},
    };
    return list;
}

// Compares the whole name, case included, and returns null when no entry has it. Should two
// entries share a name, the earlier one is found.
const GameEntry* find_game(const std::string& name) {
    for (const auto& g : games())
        if (g.name == name) return &g;
    return nullptr;
}

// Needs a non-empty list. Putting another entry in front changes which game this returns.
const GameEntry& default_game() { return games().front(); }

// The caller owns the watcher. An entry such as "Demo", whose pointer is null, yields null, so the
// result must be tested before use.
std::unique_ptr<PlayWatcher> make_watcher(const GameEntry& game) {
    return game.make_watcher ? game.make_watcher() : nullptr;
}

void register_game(engine::Runtime& runtime, const GameEntry& game, bool autopilot) {
    install_demo_ad_network(runtime);
    install_demo_online_backend(runtime);
    install_demo_http_client(runtime);
    if (game.register_scenes) game.register_scenes(runtime);
    if (game.set_autopilot) game.set_autopilot(runtime, autopilot);
}

bool register_game(engine::Runtime& runtime, const std::string& name, bool autopilot) {
    const GameEntry* game = find_game(name);
    // The name is checked before anything is installed, so an unknown one leaves the runtime
    // untouched.
    if (!game) return false;
    register_game(runtime, *game, autopilot);
    return true;
}

}  // namespace scenes

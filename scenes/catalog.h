#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace scenes {

// A game the runner can play: its name on the command line and the scene it starts in.
struct GameEntry {
    std::string name;
    std::string first_scene;
    std::string summary;
    std::vector<std::string> scenes;
};

const std::vector<GameEntry>& games();
const GameEntry* find_game(const std::string& name);
const GameEntry& default_game();

class PlayWatcher;

// The runner's view of a game in play; nothing for a game that has none.
std::unique_ptr<PlayWatcher> make_watcher(const GameEntry& game);

// Switches the demo players of the games that have one (on unless told otherwise); read when
// a scene is built.
void set_autopilot(engine::Runtime& runtime, bool on);

// Registers every scene of every game with the runtime's scene manager, and gives the launch the
// demo ad network and the demo online backend on the frame clock.
void register_all(engine::Runtime& runtime);

}  // namespace scenes

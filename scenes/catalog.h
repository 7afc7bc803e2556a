#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace scenes {

class PlayWatcher;

// A game the runner can play: its name on the command line, the scene it starts in, and what
// a launch of it needs. Each launch carries one game's scenes, as each game is its own build;
// two games may therefore name their scenes alike.
struct GameEntry {
    std::string name;
    std::string first_scene;
    std::string summary;
    std::vector<std::string> scenes;
    void (*register_scenes)(engine::Runtime&) = nullptr;
    // The game's demo player, on unless switched off; read when a scene is built. May be null.
    void (*set_autopilot)(engine::Runtime&, bool) = nullptr;
    // The runner's view of the game in play. May be null.
    std::unique_ptr<PlayWatcher> (*make_watcher)() = nullptr;
};

const std::vector<GameEntry>& games();
const GameEntry* find_game(const std::string& name);
const GameEntry& default_game();

// The runner's view of a game in play; nothing for a game that has none.
std::unique_ptr<PlayWatcher> make_watcher(const GameEntry& game);

// Gives a launch one game: the demo ad network and the demo online backend on the frame clock,
// the game's scenes, and its autopilot switched as asked.
void register_game(engine::Runtime& runtime, const GameEntry& game, bool autopilot = true);
// The same by name; false (and nothing registered) for a name that is no game.
bool register_game(engine::Runtime& runtime, const std::string& name, bool autopilot = true);

}  // namespace scenes

#pragma once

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

// Registers every scene of every game with the runtime's scene manager.
void register_all(engine::Runtime& runtime);

}  // namespace scenes

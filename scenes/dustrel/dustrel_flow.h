#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class Button;
class Object;
class Runtime;
}  // namespace engine
class GameManager;
class LevelManager_TransitionType;
class Loading_Manager;
class Tutorial_Manager;

namespace scenes::dustrel {

// The managers that follow every load from the first scene on.
struct FlowParts {
    engine::Object* keeper = nullptr;
    GameManager* game = nullptr;
    Tutorial_Manager* tutorial = nullptr;
    LevelManager_TransitionType* levels = nullptr;
    engine::Button* reload = nullptr;
};

// The kept-alive "Game_Flow" object: the game manager of this game, the tutorial manager every
// load asks, and the level manager with its reload button, one level per entry of
// `deaths_per_level` (the deaths that pass it). Build it as scene data, in a scene builder or a
// batch.
FlowParts build_game_flow(engine::Runtime& rt, const std::vector<int32_t>& deaths_per_level);

// The kept-alive "Loading_Overlay": the timed loading manager and its text. The level manager
// hides it when the saved level has loaded.
Loading_Manager& build_loading_overlay(engine::Runtime& rt, float delay);

}  // namespace scenes::dustrel

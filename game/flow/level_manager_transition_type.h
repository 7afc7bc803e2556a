#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "game/core/flow_ports.h"

namespace engine {
class Button;
class Object;
struct Scene;
}  // namespace engine

// The level flow of the games played one scene per level: every fighter's death
// counts toward the level's total, and reaching it completes the level and
// saves the next level's scene. It lives on a kept-alive object from the
// loading scene on and follows every load after it.
class LevelManager_TransitionType
    : public SingletonThrough<LevelManager_TransitionType, LevelTransitionPort> {
public:
    // The key under which the next level's scene name is saved.
    static constexpr const char* current_level = "current_Level";

    engine::Ref<engine::Button> level_continue_button;
    int32_t max_level = 1;
    // The number in the current level scene's name.
    int32_t currentLevelIndex = 0;
    // Shows the app-open ad and starts the frame-rate report on the load from
    // "Loading" into a level.
    bool show_open_ad_from_loading_to_level = false;
    engine::Ref<engine::Button> reloadButton;
    std::string previousSceneName;
    // Carries a canvas group.
    engine::Ref<engine::Object> level_complete_ui;
    // Deaths needed to pass each level, the first entry for level 1.
    std::vector<int32_t> totalEnemiesPerLevel;
    int32_t currentEnemiesDeathCount = 0;
    bool use_offline_leaderbord = false;
    // How many ranks the player's row climbs on each pass.
    int32_t level_pass_leader_board_increase_position = 55;

    // Follows the scene loads from now on and points the transition at the saved
    // level.
    void init_level_manager();
    // The saved next level's scene, "Level_1" when none was saved.
    std::string LoadLevel();
    void enemyDeath() override;
    void level_complete();
    void on_pass_level_window_continue();
    void on_leaderboard_continue();
    std::string getCurrentLevel_scene_name() override;
    // "Level_" + the next number, or empty when the scene is not a numbered
    // level.
    std::string getNextLevel_scene_name();
    // The first number in the active scene's name; -1 (with an error) when it has
    // none.
    int32_t getCurrentLevelIndex();
    void setCurrentLevel_index(int32_t index);
    // The current level's death total; 0 (with an error) when the list has no
    // entry for it.
    int32_t GetCurrentLevelTotalEnemies();
    // Loads the active scene again directly; the button stays off until the next
    // load.
    void Reload();
    // Leaves the window in place but invisible and letting pointers through.
    void hide_level_complete_ui();

    void update() override;

private:
    void OnSceneLoaded(const engine::Scene& scene);
    void go_to_next_level();

    engine::Connection scene_loaded_;
};

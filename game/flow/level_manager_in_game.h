#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"
#include "engine/media/audio_clip.h"
#include "game/core/flow_ports.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class Object;
class Text;
}  // namespace engine
class Time_Caculation;

// The shooter's in-level manager: it counts the kills, clears the level when its enemy list is
// empty, fails it when the player dies or runs out of ammunition, and shows the complete and
// failed windows with time, kills and the level's coins. A level ends once: the first of clear
// or failure wins, and nothing that comes after it changes anything.
class Level_Manager_In_Game : public SingletonThrough<Level_Manager_In_Game, LevelInGamePort> {
public:
    bool show_skill_window_when_start = false;
    engine::Ref<engine::Text> pass_level_level_text;
    // The dimmer behind both windows; its object carries a canvas group.
    engine::Ref<engine::Image> blocker;
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClipHandle pass_level_audioClip;
    int32_t currentLevel = 1;
    // The creeps to kill; the level clears when the last one listed dies.
    std::vector<engine::Ref<engine::Object>> enemies;
    // The level has been cleared.
    bool pass_level = false;
    int32_t level_clear_next_action_delay = 3;
    int32_t totall_kill = 0;
    // Holds the complete window's Empty_Slot children.
    engine::Ref<engine::Object> pass_level_reward_gridLayoutGroup;
    engine::Ref<engine::Object> level_complete_stats_window;
    engine::Ref<engine::Button> on_continue_button;
    engine::Ref<engine::Button> on_double_reward_button;
    engine::Ref<Time_Caculation> time_Caculation;
    engine::Ref<engine::Text> time_text;
    engine::Ref<engine::Text> kill_text;
    // Coins the loot paid in this level; the double reward replaces it.
    int32_t current_level_coin = 0;
    // The coin reward item placed in the last window shown; the double reward reads it.
    engine::Ref<engine::Object> instantiated_coin_item;
    engine::Ref<engine::Object> level_failed_window;
    engine::Ref<engine::Button> level_failed_retry_level_button;
    engine::Ref<engine::Button> back_to_menu_button;
    std::string menu_scene_name = "Main_Menu";
    engine::Ref<engine::Text> level_failed_time_text;
    engine::Ref<engine::Text> level_failed_kill_text;
    engine::Ref<engine::Object> level_failed_reward_gridLayoutGroup;
    int32_t level_failed_next_action_delay = 1;
    // Buttons that clear the level at once.
    std::vector<engine::Ref<engine::Button>> pass_level_buttons;
    int32_t totalEnemies = 0;
    std::string prefix = "Clear enemies;";
    engine::Ref<engine::Text> level_info;

    // Every creep's death reports here, listed or not.
    void OnEnemyDeath(engine::Object& enemy) override;
    void LevelCleared();
    // Fails the level once: a level that was cleared or has already failed stays as it is.
    void on_level_failed() override;
    // Plays the active level scene again.
    void RetryGame() override;
    void back_to_menu();
    void on_press_pass_level_continue_button();
    void on_press_double_reward_button() {}
    void on_level_coin_increased(int32_t coins);
    void UpdateEnemyClearStatus();

    bool level_ended() const override { return pass_level || level_failed_; }

    void on_enable() override;
    void start() override;
    void update() override;
    void on_destroy() override;

private:
    bool is_shooter() const;
    bool reports_level() const;
    void fade_in_blocker();
    // The coin reward in the first free slot of the grid, counting up to the level's coins.
    void place_coin_reward(engine::Object* grid);
    engine::Object* place_item(const engine::Prefab* item, engine::Object* grid);
    void save_progress();
    // Goes through the transition once: a second press while leaving does nothing.
    void leave_to(const std::string& scene);
    engine::Routine show_complete_window();
    engine::Routine show_failed_window();

    bool level_failed_ = false;
    bool leaving_ = false;
    // Bound while enabled (retry, menu, pass-level) and from the level's start on (continue,
    // double reward); all let go when the manager goes.
    std::vector<engine::Connection> listeners_;
    engine::Connection continue_listener_;
    engine::Connection double_reward_listener_;
};

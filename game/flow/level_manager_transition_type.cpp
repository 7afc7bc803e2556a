#include "game/flow/level_manager_transition_type.h"

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/text.h"
#include "engine/input/input_state.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "game/flow/game_manager.h"
#include "game/flow/loading_manager.h"
#include "game/flow/transition_to_target_scene.h"
#include "game/flow/tutorial_manager.h"
#include "game/progression/leaderboard/leader_board_manager.h"
#include "game/services/ads/pellix_interstitial_ads.h"
#include "game/services/ads/pellix_open_ad.h"
#include "game/services/analytics/fps_counter.h"
#include "game/services/analytics/ondrel.h"

namespace {
constexpr const char* kLoadingScene = "Loading";
constexpr const char* kLevelPrefix = "Level_";
}  // namespace

void LevelManager_TransitionType::init_level_manager() {
    scene_loaded_ = runtime().scenes().scene_loaded.connect(
        *this, [this](const engine::Scene& scene, engine::LoadMode) { OnSceneLoaded(scene); });
    previousSceneName = runtime().scenes().active_name();
    Transition_To_Target_Scene::Instance().target_scene_name = LoadLevel();
}

std::string LevelManager_TransitionType::LoadLevel() {
    engine::SaveStore& store = engine::save_store(runtime());
    if (store.has(current_level)) {
        std::string level = store.load(current_level, "Level_1");
        // The text picks the scene the loading screen goes on to: anything but a level of this
        // build would leave the player on the loading screen on every launch. The store keeps it
        // until a level is passed.
        const auto number = level.starts_with(kLevelPrefix)
                                ? engine::text::parse_int32(
                                      std::string_view(level).substr(std::string_view(kLevelPrefix).size()))
                                : std::nullopt;
        if (!number || *number < 1 || *number > max_level || !runtime().scenes().has_scene(level)) {
            constexpr std::size_t kShown = 64;
            const std::string shown =
                level.size() > kShown
                    ? level.substr(0, kShown) + "... (" + std::to_string(level.size()) + " characters)"
                    : level;
            engine::log::warning("Saved \"" + std::string(current_level) + "\" = \"" + shown +
                                 "\" names no level; Level_1 is played.");
            level = "Level_1";
        }
        engine::log::info("Loaded level: " + level);
        return level;
    }
    engine::log::info("No saved level data found.");
    return "Level_1";
}

void LevelManager_TransitionType::OnSceneLoaded(const engine::Scene& scene) {
    const std::string active = runtime().scenes().active_name();
    if (Ondrel::HasReference()) Ondrel::Instance().StartLevel(active);
    engine::log::info("Previous scene: " + previousSceneName + ", loaded scene: " + scene.name);

    if (previousSceneName == kLoadingScene && scene.name.starts_with(kLevelPrefix)) {
        Loading_Manager::Instance().disable_loading();
        if (show_open_ad_from_loading_to_level) {
            Pellix_Open_Ad::Instance().ShowOpenAd();
            FPSCounter::Instance().start_analytics_frame_rate();
        }
    } else {
        Pellix_Interstitial_Ads::Instance().ShowInterstitialAd();
    }

    if (reloadButton) reloadButton->set_interactable(true);
    if (GameManager::Instance().checkGameType(GameType::Harvoc_Fight))
        GameManager::Instance().init_2d_pvp_health_bar();
    hide_level_complete_ui();

    previousSceneName = scene.name;
    const int32_t index = getCurrentLevelIndex();
    if (index >= 0) currentLevelIndex = index;
    // A manager kept across loads would otherwise carry the last level's deaths
    // into the next one and pass it after a single death.
    currentEnemiesDeathCount = 0;

    Tutorial_Manager::Instance().initializeTutorial(scene.name);
}

void LevelManager_TransitionType::enemyDeath() {
    currentEnemiesDeathCount = engine::maths::saturating_add(currentEnemiesDeathCount, 1);
    if (currentLevelIndex <= 0) return;
    const std::size_t index = static_cast<std::size_t>(currentLevelIndex) - 1;
    if (index >= totalEnemiesPerLevel.size()) return;
    if (currentEnemiesDeathCount < totalEnemiesPerLevel[index]) return;
    engine::log::info("pass level" + std::to_string(currentLevelIndex));
    level_complete();
}

void LevelManager_TransitionType::level_complete() {
    engine::SaveStore& store = engine::save_store(runtime());
    const std::string scene = getCurrentLevel_scene_name();
    if (!store.load(scene, false)) {
        store.save(scene, true);
        if (Ondrel::HasReference()) Ondrel::Instance().CompleteLevel(scene);
    }
    if (level_complete_ui) {
        level_complete_ui->set_active(true);
        if (auto* group = level_complete_ui->get<engine::CanvasGroup>()) {
            group->set_alpha(1.0f);
            group->set_blocks_raycasts(true);
        }
    }
    const std::string next =
        max_level == currentLevelIndex ? std::string("Level_1") : getNextLevel_scene_name();
    store.save(current_level, next);
    engine::log::info("Saved level: " + next);
    if (level_continue_button) level_continue_button->set_interactable(true);
}

void LevelManager_TransitionType::on_pass_level_window_continue() {
    if (level_continue_button) level_continue_button->set_interactable(false);
    if (use_offline_leaderbord) {
        Leader_Board_Manager& board = Leader_Board_Manager::Instance();
        board.set_increase_position(level_pass_leader_board_increase_position);
        board.SwapMe();
        board.showLeaderboard();
        if (board.leader_board_continue_button) board.leader_board_continue_button->set_interactable(true);
        return;
    }
    go_to_next_level();
}

void LevelManager_TransitionType::on_leaderboard_continue() {
    Leader_Board_Manager& board = Leader_Board_Manager::Instance();
    if (board.leader_board_continue_button) board.leader_board_continue_button->set_interactable(false);
    go_to_next_level();
}

void LevelManager_TransitionType::go_to_next_level() {
    Transition_To_Target_Scene& transition = Transition_To_Target_Scene::Instance();
    transition.target_scene_name =
        max_level == currentLevelIndex ? std::string("Level_1") : getNextLevel_scene_name();
    transition.transition();
}

std::string LevelManager_TransitionType::getCurrentLevel_scene_name() {
    return runtime().scenes().active_name();
}

std::string LevelManager_TransitionType::getNextLevel_scene_name() {
    const std::string rest = engine::text::replace_all(getCurrentLevel_scene_name(), kLevelPrefix, "");
    const auto number = engine::text::parse_int32(rest);
    if (!number) return {};
    return kLevelPrefix + std::to_string(engine::maths::saturating_add(*number, 1));
}

int32_t LevelManager_TransitionType::getCurrentLevelIndex() {
    const std::string name = getCurrentLevel_scene_name();
    const auto digits = engine::text::first_digit_run(name);
    const auto number = digits ? engine::text::parse_int32(*digits) : std::nullopt;
    if (!number) {
        engine::log::error("Failed to extract level index from level name: " + name);
        return -1;
    }
    return *number;
}

void LevelManager_TransitionType::setCurrentLevel_index(int32_t index) { currentLevelIndex = index; }

int32_t LevelManager_TransitionType::GetCurrentLevelTotalEnemies() {
    const int64_t index = static_cast<int64_t>(currentLevelIndex) - 1;
    if (index < 0 || index >= static_cast<int64_t>(totalEnemiesPerLevel.size())) {
        engine::log::error("Current level index is out of range!");
        return 0;
    }
    return totalEnemiesPerLevel[static_cast<std::size_t>(index)];
}

void LevelManager_TransitionType::Reload() {
    if (!reloadButton || !reloadButton->interactable()) return;
    reloadButton->set_interactable(false);
    engine::SceneManager& scenes = runtime().scenes();
    scenes.load(scenes.active_name());
}

void LevelManager_TransitionType::hide_level_complete_ui() {
    if (!level_complete_ui) {
        engine::log::info("Level complete window: none");
        return;
    }
    engine::log::info("Level complete window: " + level_complete_ui->name());
    level_complete_ui->set_active(true);
    if (auto* group = level_complete_ui->get<engine::CanvasGroup>()) {
        group->set_alpha(0.0f);
        group->set_blocks_raycasts(false);
    }
}

void LevelManager_TransitionType::update() {
    if (!engine::InputState::of(runtime()).pressed(engine::Key::P)) return;
    currentEnemiesDeathCount = GetCurrentLevelTotalEnemies();
    enemyDeath();
}

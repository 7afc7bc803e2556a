#include "scenes/dustrel/dustrel_flow.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/stayward.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager_transition_type.h"
#include "game/flow/loading_manager.h"
#include "game/flow/tutorial_manager.h"

using namespace engine;

namespace scenes::dustrel {

FlowParts build_game_flow(Runtime& rt, const std::vector<int32_t>& deaths_per_level) {
    FlowParts parts;
    Object& keeper = rt.create_object("Game_Flow");
    parts.keeper = &keeper;
    keeper.add<Stayward>();
    parts.game = &keeper.add<GameManager>();
    parts.game->gameType = GameType::Velmora_Dustrel;
    parts.tutorial = &keeper.add<Tutorial_Manager>();
    auto& levels = keeper.add<LevelManager_TransitionType>();
    parts.levels = &levels;
    levels.max_level = static_cast<int32_t>(deaths_per_level.size());
    levels.totalEnemiesPerLevel = deaths_per_level;
    auto& reload = rt.create_object("Reload_Button", &keeper).add<Button>();
    reload.add_listener(levels, [&levels] { levels.Reload(); });
    levels.reloadButton = &reload;
    parts.reload = &reload;
    return parts;
}

Loading_Manager& build_loading_overlay(Runtime& rt, float delay) {
    Object& overlay = rt.create_object("Loading_Overlay");
    overlay.add<Stayward>();
    auto& loading = overlay.add<Loading_Manager>();
    loading.delay = delay;
    rt.create_object("Loading_Text", &overlay).add<Text>().set_text("Loading...");
    return loading;
}

}  // namespace scenes::dustrel

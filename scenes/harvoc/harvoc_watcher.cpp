#include "scenes/harvoc/harvoc_watcher.h"

#include <fmt/format.h>

#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/store/save_store.h"
#include "engine/store/store_service.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/spawn/character_instantiator.h"
#include "game/combat/spawn/mode_manager.h"
#include "game/flow/level_manager_single_scene_type.h"
#include "game/progression/heroes/upgrade_and_envolution_manager.h"
#include "game/progression/wallet/coin_manager.h"
#include "scenes/harvoc/farm_yield.h"
#include "scenes/harvoc/fight_stage.h"

namespace scenes::harvoc {

namespace {

std::string health_of(const engine::Object* fighter) {
    const AI_Health* health = fighter ? fighter->get<AI_Health>() : nullptr;
    if (!health) return "-";
    return fmt::format("{} {}/{}", fighter->name(), engine::maths::round_to_int(health->currentHealth),
                       engine::maths::round_to_int(health->maxHealth));
}

}  // namespace

void HarvocWatcher::frame(engine::Runtime& runtime) {
    const auto* levels = runtime.find_first<LevelManager_Single_Scene_Type>();
    const auto* modes = runtime.find_first<Mode_Manager>();
    if (modes) {
        const bool challenge = modes->currentMode == Mode_Manager::Mode::Challenge;
        if (challenge != challenge_) ++switches_;
        challenge_ = challenge;
    }
    if (!levels) return;
    const bool complete = levels->level_complete_ui && levels->level_complete_ui->active_self();
    const bool failed = levels->level_faild_ui && levels->level_faild_ui->active_self();
    if (complete && !complete_open_) ++passed_;
    if (failed && !failed_open_) ++failed_;
    complete_open_ = complete;
    failed_open_ = failed;
}

std::string HarvocWatcher::progress(engine::Runtime& runtime) const {
    const auto* levels = runtime.find_first<LevelManager_Single_Scene_Type>();
    const auto* coins = runtime.find_first<CoinManager>();
    const auto* placer = runtime.find_first<CharacterInstantiator>();
    const auto* stage = runtime.find_first<FightStage>();
    const FarmTally& tally = runtime.class_state<FarmTally>();
    return fmt::format(
        "{}, level {}, coins {}, monsters farmed {}, hero {}, rival {}", challenge_ ? "challenge" : "farming",
        levels ? fmt::format("{}", levels->currentLevelIndex) : std::string("-"), coins ? coins->coin() : 0,
        tally.monsters, health_of(placer ? placer->playerObject.get() : nullptr),
        health_of(stage ? stage->rival() : nullptr));
}

std::vector<std::string> HarvocWatcher::summary(engine::Runtime& runtime) const {
    const auto* coins = runtime.find_first<CoinManager>();
    const auto* farm = runtime.find_first<Upgrade_And_Envolution_Manager>();
    const auto* placer = runtime.find_first<CharacterInstantiator>();
    const FarmTally& tally = runtime.class_state<FarmTally>();
    const engine::SaveStore& store = engine::save_store(runtime);
    const engine::Object* hero = placer ? placer->playerObject.get() : nullptr;
    return {fmt::format("levels passed: {}", passed_),
            fmt::format("levels failed: {}", failed_),
            fmt::format("mode switches: {}", switches_),
            fmt::format("monsters farmed: {} ({} coins)", tally.monsters, tally.coins),
            fmt::format("coins: {}", coins ? coins->coin() : 0),
            fmt::format("farm: evolution {}, monsters {}", farm ? farm->evolution_stats_Level : 0,
                        farm ? farm->upgrade_stats_level : 0),
            fmt::format("hero: {}", hero ? hero->name() : std::string("-")),
            fmt::format("saved level index: {}",
                        store.load(LevelManager_Single_Scene_Type::level_index_key, int32_t{1}))};
}

}  // namespace scenes::harvoc

#include "scenes/dustrel/dustrel_watcher.h"

#include <fmt/format.h>

#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/store/store_service.h"
#include "engine/ui/canvas_group.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/spawn/fight.h"
#include "game/flow/level_manager_transition_type.h"
#include "game/progression/leaderboard/leader_board_manager.h"

namespace scenes::dustrel {

namespace {

struct Sides {
    int32_t heroes = 0;
    int32_t heroes_alive = 0;
    int32_t enemies = 0;
    int32_t enemies_alive = 0;
};

Sides count_sides(engine::Runtime& runtime) {
    Sides s;
    for (const AI_Health* fighter : runtime.find_all<AI_Health>()) {
        const Info_TAG* tag = fighter->get<Info_TAG>();
        const bool hero = tag && tag->roletype == Info_TAG::role::Player;
        (hero ? s.heroes : s.enemies) += 1;
        if (!fighter->isDead) (hero ? s.heroes_alive : s.enemies_alive) += 1;
    }
    return s;
}

}  // namespace

void DustrelWatcher::frame(engine::Runtime& runtime) {
    Fight* fight = runtime.find_first<Fight>();
    if (fight != fight_.get()) {
        // The same level back without a pass: the attempt before was given up by a reload.
        if (fight && !scene_.empty() && !passed_this_ && runtime.scenes().active_name() == scene_) ++reloads_;
        past_deaths_ = engine::maths::saturating_add(past_deaths_, current_deaths_);
        current_deaths_ = 0;
        fight_ = fight;
        scene_ = runtime.scenes().active_name();
        passed_this_ = false;
        board_shown_ = false;
    }
    if (!fight || !LevelManager_TransitionType::HasReference()) return;
    auto& levels = LevelManager_TransitionType::Instance();
    int32_t dead = 0;
    for (const AI_Health* fighter : runtime.find_all<AI_Health>())
        if (fighter->isDead) ++dead;
    current_deaths_ = dead;
    if (!passed_this_ && levels.currentEnemiesDeathCount >= levels.GetCurrentLevelTotalEnemies()) {
        passed_this_ = true;
        ++passed_;
    }
    if (!board_shown_ && Leader_Board_Manager::HasReference()) {
        const engine::CanvasGroup* group = Leader_Board_Manager::Instance().canvasGroup.get();
        if (group && group->alpha() > 0.0f) {
            board_shown_ = true;
            ++climbs_;
        }
    }
}

int32_t DustrelWatcher::deaths() const {
    return engine::maths::saturating_add(past_deaths_, current_deaths_);
}

std::string DustrelWatcher::progress(engine::Runtime& runtime) const {
    const Sides s = count_sides(runtime);
    const auto* levels = runtime.find_first<LevelManager_TransitionType>();
    const bool in_level = fight_ && levels;
    return fmt::format("level {}, heroes {}/{}, enemies {}/{}, passed {}, deaths {}",
                       in_level ? fmt::format("{}", levels->currentLevelIndex) : std::string("-"),
                       s.heroes_alive, s.heroes, s.enemies_alive, s.enemies, passed_, deaths());
}

std::vector<std::string> DustrelWatcher::summary(engine::Runtime& runtime) const {
    engine::SaveStore& store = engine::save_store(runtime);
    return {
        fmt::format("levels passed: {}", passed_),
        fmt::format("reloads: {}", reloads_),
        fmt::format("fighter deaths: {}", deaths()),
        fmt::format("leaderboard shown: {}", climbs_),
        fmt::format("leaderboard rank: {}", store.load(Leader_Board_Manager::me_spawn_index_tag, int32_t{0})),
        fmt::format("saved level: {}", store.load(LevelManager_TransitionType::current_level, "none"))};
}

}  // namespace scenes::dustrel

#include "scenes/dustrel/dustrel_watcher.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/ads/ad_service_host.h"
#include "engine/ads/simulated_ad_service.h"
#include "engine/analytics/analytics_host.h"
#include "engine/analytics/recording_analytics.h"
#include "engine/core/app.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/store/store_service.h"
#include "engine/ui/canvas_group.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/spawn/fight.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/util/camera_shake.h"
#include "game/flow/level_manager_transition_type.h"
#include "game/flow/splash_manager.h"
#include "game/progression/bars/exp_ui_bar_2d_space_manager.h"
#include "game/progression/leaderboard/leader_board_manager.h"
#include "game/services/net/check_internet_connection.h"
#include "game/services/online/time_manager.h"
#include "scenes/dustrel/dustrel_throws.h"

namespace scenes::dustrel {

namespace {

struct Sides {
    int32_t heroes = 0;
    int32_t heroes_alive = 0;
    int32_t enemies = 0;
    int32_t enemies_alive = 0;
};

// A fighter without an Info_TAG counts as an enemy. The totals include the dead, so they give the
// second number of each pair in progress().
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
        pool_ = runtime.find_first<Tessaline::ObjectPooler>();
        experience_bar_ = runtime.find_first<Exp_UI_Bar_2D_Space_Manager>();
        shake_ = runtime.find_first<Camera_Shake>();
        thrown_here_ = 0;
        thrown_tag_.clear();
        if (pool_)
            for (const auto& pool : pool_->pools)
                if (pool.tag == kBrickTag || pool.tag == kSpearTag) thrown_tag_ = pool.tag;
        if (experience_bar_) last_total_exp_ = experience_bar_->totalExp;
    }
    count_throws();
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

void DustrelWatcher::count_throws() {
    if (shake_ && shake_->shakeCoroutine.running()) shaken_ = true;
    if (experience_bar_ && experience_bar_->totalExp != last_total_exp_) {
        // A level gained keeps the total; only growth is experience paid.
        if (experience_bar_->totalExp > last_total_exp_)
            experience_ =
                engine::maths::saturating_add(experience_, experience_bar_->totalExp - last_total_exp_);
        last_total_exp_ = experience_bar_->totalExp;
    }
    if (!pool_ || thrown_tag_.empty()) return;
    const auto idle = pool_->poolDictionary.find(thrown_tag_);
    if (idle == pool_->poolDictionary.end()) return;
    // Thrown copies never go back: what has left the queue has been thrown.
    int32_t made = 0;
    for (const auto& pool : pool_->pools)
        if (pool.tag == thrown_tag_) made = pool.amount;
    const int32_t out = made - static_cast<int32_t>(idle->second.size());
    if (out <= thrown_here_) return;
    int32_t& total = thrown_tag_ == kBrickTag ? bricks_ : spears_;
    total = engine::maths::saturating_add(total, out - thrown_here_);
    thrown_here_ = out;
}

int32_t DustrelWatcher::deaths() const {
    return engine::maths::saturating_add(past_deaths_, current_deaths_);
}

std::string DustrelWatcher::progress(engine::Runtime& runtime) const {
    const Sides s = count_sides(runtime);
    const auto* levels = runtime.find_first<LevelManager_TransitionType>();
    // The level manager outlives its scene, so its presence alone does not mean a level is
    // running; without a fight the level reads "-". A full line could be "level 2, heroes 2/3,
    // enemies 2/3, passed 1, deaths 4".
    const bool in_level = fight_ && levels;
    return fmt::format("level {}, heroes {}/{}, enemies {}/{}, passed {}, deaths {}",
                       in_level ? fmt::format("{}", levels->currentLevelIndex) : std::string("-"),
                       s.heroes_alive, s.heroes, s.enemies_alive, s.enemies, passed_, deaths());
}

std::vector<std::string> DustrelWatcher::exercised(engine::Runtime& runtime) const {
    std::vector<std::string> out;
    if (Splash_Manager::splashPlayed()) out.emplace_back("splash");
    if (const auto* ads = dynamic_cast<const engine::SimulatedAdService*>(&engine::ad_service(runtime))) {
        int open = 0;
        int interstitial = 0;
        for (const engine::AdRecord& ad : ads->ads()) {
            if (ad.format == engine::AdFormat::AppOpen) open += ad.shows;
            if (ad.format == engine::AdFormat::Interstitial) interstitial += ad.shows;
        }
        if (!ads->banners().empty()) out.emplace_back("banner");
        if (open > 0) out.push_back(fmt::format("app-open ad x{}", open));
        if (interstitial > 0) out.push_back(fmt::format("interstitial ad x{}", interstitial));
    }
    if (const auto* clock = runtime.find_first<Time_Manager>(); clock && clock->currentTimestamp > 0)
        out.emplace_back("server time");
    if (const auto* events = dynamic_cast<const engine::RecordingAnalytics*>(&engine::analytics(runtime))) {
        if (events->initialized()) out.emplace_back("analytics");
        const auto levels = events->events(engine::AnalyticsEventKind::Progression).size();
        if (levels > 0) out.push_back(fmt::format("level events x{}", levels));
        if (!events->events(engine::AnalyticsEventKind::Design).empty())
            out.emplace_back("frame rate report");
    }
    if (runtime.find_first<Check_Internet_Connection>()) out.emplace_back("internet check");
    if (runtime.app().sleep_timeout() == engine::Application::kNeverSleep) out.emplace_back("screen awake");
    if (passed_ > 0) out.push_back(fmt::format("level passes x{}", passed_));
    if (climbs_ > 0) out.push_back(fmt::format("leaderboard climbs x{}", climbs_));
    if (reloads_ > 0) out.push_back(fmt::format("reloads x{}", reloads_));
    if (bricks_ > 0) out.push_back(fmt::format("bricks x{}", bricks_));
    if (spears_ > 0) out.push_back(fmt::format("spears x{}", spears_));
    if (experience_ > 0) out.push_back(fmt::format("experience +{}", experience_));
    if (shaken_) out.emplace_back("camera shake");
    return out;
}

std::vector<std::string> DustrelWatcher::summary(engine::Runtime& runtime) const {
    engine::SaveStore& store = engine::save_store(runtime);
    return {
        fmt::format("exercised: {}", fmt::join(exercised(runtime), ", ")),
        fmt::format("levels passed: {}", passed_),
        fmt::format("reloads: {}", reloads_),
        fmt::format("fighter deaths: {}", deaths()),
        fmt::format("leaderboard shown: {}", climbs_),
        fmt::format("leaderboard rank: {}", store.load(Leader_Board_Manager::me_spawn_index_tag, int32_t{0})),
        fmt::format("saved level: {}", store.load(LevelManager_TransitionType::current_level, "none"))};
}

}  // namespace scenes::dustrel

#include "scenes/fpgame/fp_watcher.h"

#include <fmt/format.h>

#include "engine/ads/ad_service_host.h"
#include "engine/ads/simulated_ad_service.h"
#include "engine/analytics/analytics_host.h"
#include "engine/analytics/recording_analytics.h"
#include "engine/anim/animator.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigid_body.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/custom_melee_ai_1.h"
#include "game/combat/ai/custom_melee_ai_2.h"
#include "game/player/combat_input/block_manager.h"
#include "game/player/controller/finger_area_detect.h"
#include "game/player/controller/health_manager.h"
#include "game/player/controller/player_controller.h"
#include "game/player/controller/player_functions.h"
#include "game/services/net/check_internet_connection.h"
#include "game/services/online/time_manager.h"
#include "scenes/fpgame/fp_round.h"
#include "scenes/fpgame/fp_scenes.h"

namespace scenes::fpgame {

namespace {

using engine::maths::saturating_add;

// A chaser carries one brain or the other; with neither, the count stays 0 and no block is ever
// seen.
std::size_t struck_count(const engine::Object& chaser) {
    if (const auto* brain = chaser.get<Custom_Melee_AI_1>()) return brain->processedTargets.size();
    if (const auto* brain = chaser.get<Custom_Melee_AI_2>()) return brain->processedTargets.size();
    return 0;
}

Brask::Player::HealthManager* player(engine::Runtime& runtime) {
    return runtime.find_first<Brask::Player::HealthManager>();
}

}  // namespace

void FpWatcher::follow(FpArenaRound* round) {
    past_down_ = saturating_add(past_down_, current_down_);
    current_down_ = 0;
    round_ = round;
    round_cleared_ = false;
    chaser_health_.clear();
    struck_.clear();
    if (round)
        for (const auto& chaser : round->chasers) {
            const AI_Health* health = chaser ? chaser->get<AI_Health>() : nullptr;
            chaser_health_.push_back(health ? health->currentHealth : 0.0f);
            struck_.push_back(0);
        }
    player_dead_ = false;
    if (!round) return;
    engine::Runtime& rt = round->runtime();
    functions_ = rt.find_first<Brask::Player::PlayerFunctions>();
    controller_ = rt.find_first<PlayerController>();
    const engine::Object* crate = rt.find_object("Hanging_Crate");
    crate_ = crate ? crate->get<engine::RigidBody>() : nullptr;
    first_chaser_ = rt.find_first<Custom_Melee_AI_1>();
}

void FpWatcher::frame(engine::Runtime& runtime) {
    if (!exercised_.loading && runtime.scenes().active_name() == kLoadingScene) exercised_.loading = true;
    FpArenaRound* round = runtime.find_first<FpArenaRound>();
    if (!round && !looked_for_touch_test_ && runtime.scenes().active_name() == kDebugScene) {
        looked_for_touch_test_ = true;
        run_zone_ = runtime.find_first<FingerAreaDetect>();
        if (const engine::Object* arms = runtime.find_object("Punch_Arms"))
            punch_arms_ = arms->get<engine::Animator>();
    }
    if (const FingerAreaDetect* zone = run_zone_.get())
        exercised_.touch_run = exercised_.touch_run || zone->is_on_finger_area_detect;
    if (const engine::Animator* arms = punch_arms_.get())
        exercised_.test_punch = exercised_.test_punch || arms->current_state(1).is_name("PUNCH");
    const Brask::Player::HealthManager* hero = player(runtime);
    if (round != round_.get()) {
        follow(round);
        if (hero) player_health_ = hero->health;
    }
    if (!round || !hero) return;
    if (const auto* functions = functions_.get()) {
        exercised_.lean = exercised_.lean || functions->LeanLeft || functions->LeanRight;
        exercised_.zoom = exercised_.zoom || functions->ZoomKey;
    }
    if (const PlayerController* body = controller_.get())
        exercised_.jump = exercised_.jump || body->JumpPressed;
    if (const engine::RigidBody* crate = crate_.get())
        exercised_.crate_trap = exercised_.crate_trap || !crate->is_kinematic();
    if (const Custom_Melee_AI_1* chaser = first_chaser_.get())
        exercised_.screenwriter = exercised_.screenwriter || chaser->chase_distance >= 99.0f;

    const bool hurt = hero->health < player_health_;
    const Block_Manager* block = runtime.find_first<Block_Manager>();
    // Blows on a dead player land on nothing; only a raised block stops a live one.
    const bool guarded = block && block->blocking && !hero->isDead;
    if (hurt) hits_taken_ = saturating_add(hits_taken_, 1);
    player_health_ = hero->health;
    if (hero->isDead && !player_dead_) deaths_ = saturating_add(deaths_, 1);
    player_dead_ = hero->isDead;

    for (std::size_t i = 0; i < round->chasers.size() && i < chaser_health_.size(); ++i) {
        const engine::Object* chaser = round->chasers[i].get();
        if (!chaser) continue;
        if (const AI_Health* health = chaser->get<AI_Health>()) {
            if (health->currentHealth < chaser_health_[i]) hits_dealt_ = saturating_add(hits_dealt_, 1);
            chaser_health_[i] = health->currentHealth;
        }
        const std::size_t struck = struck_count(*chaser);
        // A blow that reached the player and took nothing off was blocked.
        if (struck > struck_[i] && guarded && !hurt) blocks_ = saturating_add(blocks_, 1);
        struck_[i] = struck;
    }
    current_down_ = round->fallen();
    if (round->cleared() && !round_cleared_) cleared_ = saturating_add(cleared_, 1);
    round_cleared_ = round->cleared();
}

int32_t FpWatcher::chasers_down() const { return saturating_add(past_down_, current_down_); }

std::string FpWatcher::progress(engine::Runtime& runtime) const {
    const FpArenaRound* round = round_.get();
    const Brask::Player::HealthManager* hero = player(runtime);
    return fmt::format(
        "chasers left {}, health {}, hits dealt {}, taken {}, blocked {}, deaths {}",
        round ? fmt::format("{}/{}", round->total() - round->fallen(), round->total()) : std::string("-"),
        hero ? fmt::format("{}/{}", hero->health, hero->maximumHealth) : std::string("-"), hits_dealt_,
        hits_taken_, blocks_, deaths_);
}

std::vector<std::string> FpWatcher::summary(engine::Runtime& runtime) const {
    int32_t open_ads = 0;
    int32_t interstitials = 0;
    int32_t banners = 0;
    if (const auto* ads = dynamic_cast<const engine::SimulatedAdService*>(&engine::ad_service(runtime)))
        for (const engine::AdTrace& trace : ads->callbacks()) {
            if (trace.name != "impression") continue;
            if (trace.format == engine::AdFormat::AppOpen) open_ads = saturating_add(open_ads, 1);
            if (trace.format == engine::AdFormat::Interstitial)
                interstitials = saturating_add(interstitials, 1);
            if (trace.format == engine::AdFormat::Banner) banners = saturating_add(banners, 1);
        }
    bool analytics_on = false;
    std::size_t level_events = 0;
    if (const auto* sink = dynamic_cast<const engine::RecordingAnalytics*>(&engine::analytics(runtime))) {
        analytics_on = sink->initialized();
        level_events = sink->events(engine::AnalyticsEventKind::Progression).size();
    }
    const bool server_time = Time_Manager::HasReference() && Time_Manager::Instance().currentTimestamp != 0;

    std::vector<std::string> done;
    const auto note = [&done](bool used, std::string what) {
        if (used) done.push_back(std::move(what));
    };
    note(exercised_.loading, "splash and loading");
    note(open_ads > 0, fmt::format("app-open ad x{}", open_ads));
    note(banners > 0, "banner");
    note(interstitials > 0, fmt::format("interstitial x{}", interstitials));
    note(server_time, "server time");
    note(analytics_on, fmt::format("analytics ({} level events)", level_events));
    note(runtime.find_first<Check_Internet_Connection>() && Check_Internet_Connection::lastCheckSuccessful(),
         "internet check");
    note(hits_dealt_ > 0, "knife combo");
    note(blocks_ > 0, "block");
    note(exercised_.lean, "lean");
    note(exercised_.zoom, "zoom");
    note(exercised_.jump, "jump");
    note(exercised_.crate_trap, "crate trap");
    note(exercised_.screenwriter, "screenwriter");
    note(deaths_ > 0, "death and retry");
    note(exercised_.touch_run, "touch stick into the run zone");
    note(exercised_.test_punch, "test punch");
    std::string line = "exercised:";
    for (std::size_t i = 0; i < done.size(); ++i) line += (i == 0 ? " " : ", ") + done[i];
    return {line,
            fmt::format("arenas cleared: {}", cleared_),
            fmt::format("chasers down: {}", chasers_down()),
            fmt::format("hits dealt: {}", hits_dealt_),
            fmt::format("hits taken: {}", hits_taken_),
            fmt::format("blows blocked: {}", blocks_),
            fmt::format("deaths: {}", deaths_)};
}

}  // namespace scenes::fpgame

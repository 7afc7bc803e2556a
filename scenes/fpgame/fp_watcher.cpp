/*
 * Counts what happens in the arenas by comparing each frame with the one before. frame() finds the
 * current round and player, and when the round object has changed, follow() takes new starting
 * values. After that, drops in health, growing strike lists and flags that turn true become hits,
 * blocks, clears and deaths. The totals carry over from round to round and saturate instead of
 * overflowing.
 */
#include "scenes/fpgame/fp_watcher.h"

#include <fmt/format.h>

#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/custom_melee_ai_1.h"
#include "game/combat/ai/custom_melee_ai_2.h"
#include "game/player/combat_input/block_manager.h"
#include "game/player/controller/health_manager.h"
#include "scenes/fpgame/fp_round.h"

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
    // Banks the finished round's fallen before the new one starts from 0: 3 from the last round
    // and 2 so far in this one make chasers_down() return 5.
    past_down_ = saturating_add(past_down_, current_down_);
    current_down_ = 0;
    round_ = round;
    round_cleared_ = false;
    chaser_health_.clear();
    struck_.clear();
    if (round)
        for (const auto& chaser : round->chasers) {
            const AI_Health* health = chaser ? chaser->get<AI_Health>() : nullptr;
            // A missing chaser still gets an entry, so the indices keep matching round->chasers.
            chaser_health_.push_back(health ? health->currentHealth : 0.0f);
            struck_.push_back(0);
        }
    player_dead_ = false;
}

void FpWatcher::frame(engine::Runtime& runtime) {
    FpArenaRound* round = runtime.find_first<FpArenaRound>();
    const Brask::Player::HealthManager* hero = player(runtime);
    if (round != round_.get()) {
        follow(round);
        if (hero) player_health_ = hero->health;
    }
    if (!round || !hero) return;

    // Has to be worked out before player_health_ is overwritten below. Several blows within one
    // frame count as one hit taken.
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
            // Any drop counts as one hit, whatever its size, and a rise only moves the baseline.
            if (health->currentHealth < chaser_health_[i]) hits_dealt_ = saturating_add(hits_dealt_, 1);
            chaser_health_[i] = health->currentHealth;
        }
        const std::size_t struck = struck_count(*chaser);
        // A blow that reached the player and took nothing off was blocked.
        if (struck > struck_[i] && guarded && !hurt) blocks_ = saturating_add(blocks_, 1);
        // Stored even when the count shrinks, so that the first strike of the next window shows as
        // a rise again.
        struck_[i] = struck;
    }
    current_down_ = round->fallen();
    // Counts the change to cleared, not the state, which stays true for many frames.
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

std::vector<std::string> FpWatcher::summary(engine::Runtime& /*runtime*/) const {
    return {fmt::format("arenas cleared: {}", cleared_), fmt::format("chasers down: {}", chasers_down()),
            fmt::format("hits dealt: {}", hits_dealt_),  fmt::format("hits taken: {}", hits_taken_),
            fmt::format("blows blocked: {}", blocks_),   fmt::format("deaths: {}", deaths_)};
}

}  // namespace scenes::fpgame

#include "scenes/quillet/farm_monster.h"

#include "engine/anim/animator.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/custom_slender_ai_io_type_1.h"
#include "game/combat/ai/ragdoll_manager.h"
#include "game/combat/spawn/boss_spawner.h"
#include "game/combat/spawn/monster_spawner.h"
#include "game/core/pool/object_pooler.h"
#include "game/progression/bars/exp_ui_bar_2d_space_slider_manager.h"
#include "game/progression/wallet/coin_manager.h"

namespace scenes::quillet {

void FarmMonster::on_enable() {
    dead_for_ = 0.0f;
    paid_ = false;
    // Health comes back first, since update() starts counting again as soon as it sees isDead.
    if (auto* health = get<AI_Health>()) health->init();
    if (auto* brain = get<Custom_Slender_AI_IO_Type_1>()) {
        brain->reset();
        if (brain->animator) brain->animator->set_enabled(true);
    }
    if (auto* ragdoll = get<RagdollManager>()) ragdoll->reset();
    if (auto* agent = get<engine::NavAgent>()) agent->set_enabled(true);
}

void FarmMonster::update() {
    const AI_Health* health = get<AI_Health>();
    if (!health || !health->isDead || paid_) return;
    dead_for_ += runtime().delta_time();
    if (dead_for_ < corpse_time) return;
    paid_ = true;
    FarmTally& tally = runtime().class_state<FarmTally>();
    tally.monsters_farmed = engine::maths::saturating_add(tally.monsters_farmed, 1);
    tally.coins_earned = engine::maths::saturating_add(tally.coins_earned, profit);
    if (CoinManager::HasReference()) CoinManager::Instance().AddCoins(profit);
    if (exp > 0 && Exp_UI_Bar_2D_Space_Slider_Manager::HasReference())
        Exp_UI_Bar_2D_Space_Slider_Manager::Instance().AddExp(exp);
    if (boss) {
        tally.bosses_farmed = engine::maths::saturating_add(tally.bosses_farmed, 1);
        if (Boss_Spawner::HasReference()) Boss_Spawner::Instance().BossDied(object());
    } else if (MonsterSpawner::HasReference()) {
        MonsterSpawner::Instance().enemyDiede(object());
    }
    Tessaline::ObjectPooler::Instance().ReturnToPool(pool_tag, object());
    if (boss_every > 0 && tally.monsters_farmed % boss_every == 0 && Boss_Spawner::HasReference())
        Boss_Spawner::Instance().SpawnBoss();
}

}  // namespace scenes::quillet

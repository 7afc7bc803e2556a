/*
 * Pays out once for a dead farm monster, leaves it lying for the linger time, then reports it to
 * its spawner and returns it to the pool.
 */
#include "scenes/harvoc/farm_yield.h"

#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/spawn/boss_spawner.h"
#include "game/combat/spawn/monster_spawner.h"
#include "game/core/pool/object_pooler.h"
#include "game/progression/wallet/coin_manager.h"

namespace scenes::harvoc {

void FarmYield::awake() { health_ = get<AI_Health_Creep>(); }

void FarmYield::on_enable() {
    // Pooled monsters are used again, so each enabling must clear the last death, or the next one
    // would pay nothing.
    paid_ = false;
    lying_ = 0.0f;
    // The pool's own reset knows only the shooter's creeps; a farm monster is made whole here.
    if (health_) health_->init_ai_health();
}

void FarmYield::update() {
    if (!health_ || !health_->isDead) return;
    if (!paid_) {
        // isDead stays true while the body lies there, so this flag keeps later frames from paying
        // again.
        paid_ = true;
        if (CoinManager::HasReference()) CoinManager::Instance().AddCoins(coins);
        FarmTally& tally = runtime().class_state<FarmTally>();
        tally.monsters = engine::maths::saturating_add(tally.monsters, 1);
        tally.coins = engine::maths::saturating_add(tally.coins, coins);
    }
    lying_ += runtime().delta_time();
    if (lying_ < linger) return;
    if (boss) {
        if (Boss_Spawner::HasReference()) Boss_Spawner::Instance().BossDied(object());
    } else if (MonsterSpawner::HasReference()) {
        MonsterSpawner::Instance().enemyDiede(object());
    }
    // Comes last, so the spawner hears of the death before the object can be reused.
    Tessaline::ObjectPooler::Instance().ReturnToPool(pool_tag, object());
}

}  // namespace scenes::harvoc

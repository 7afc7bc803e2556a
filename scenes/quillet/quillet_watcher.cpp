/*
 * Counts the field hero's falls and revivals by sampling it on each frame() call, and turns the
 * farm's state into text when asked. The two counters live in the watcher, while the other figures
 * are read fresh from the scene's managers and from the runtime's farm tally. Managers are looked
 * up again on each call, so none has to outlive a scene change. Where a manager is absent the text
 * shows 0, and with no hero it shows "-".
 */
#include "scenes/quillet/quillet_watcher.h"

#include <fmt/format.h>

#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/spawn/character_instantiator.h"
#include "game/progression/heroes/hero_selection_manager.h"
#include "game/progression/heroes/upgrade_and_envolution_manager.h"
#include "game/progression/rewards/daily_reward_panel.h"
#include "game/progression/wallet/coin_manager.h"
#include "game/progression/wallet/gem_manager.h"
#include "scenes/quillet/farm_monster.h"

namespace scenes::quillet {

namespace {

// Goes through the first CharacterInstantiator to the object it has placed. The result is null
// when there is no placer, no placed object or no AI_Health on it, so callers must test it.
AI_Health* placed_hero(engine::Runtime& runtime) {
    const CharacterInstantiator* placer = runtime.find_first<CharacterInstantiator>();
    engine::Object* hero = placer ? placer->playerObject.get() : nullptr;
    return hero ? hero->get<AI_Health>() : nullptr;
}

// Counts the entries whose value is true, not the size of the map: one true and one false entry
// give 1. Without a carousel the answer is 0.
int32_t heroes_unlocked(engine::Runtime& runtime) {
    const HeroSelectionManager* carousel = runtime.find_first<HeroSelectionManager>();
    if (!carousel) return 0;
    int32_t count = 0;
    for (const auto& entry : carousel->unlockedCharacters)
        if (entry.second) ++count;
    return count;
}

int32_t daily_claims(engine::Runtime& runtime) {
    // Both panels keep their claims in one saved map; the first panel holds all of them.
    const DailyRewardPanel* panel = runtime.find_first<DailyRewardPanel>();
    if (!panel) return 0;
    int32_t count = 0;
    for (const auto& entry : panel->claimStatus)
        if (entry.second) ++count;
    return count;
}

}  // namespace

// Works on changes of isDead, not on its level: the samples false, true, true, false give one fall
// and one revival. A death and revival between two calls go unseen.
void QuilletWatcher::frame(engine::Runtime& runtime) {
    AI_Health* hero = placed_hero(runtime);
    // This comes before the null test so that a hero leaving the field also clears the stored
    // state. Swapping a fallen hero for a live one therefore counts no revival.
    if (hero != hero_.get()) {
        // A new hero on the field starts on its feet.
        hero_ = hero;
        hero_down_ = false;
    }
    if (!hero) return;
    if (hero->isDead && !hero_down_) {
        hero_down_ = true;
        falls_ = engine::maths::saturating_add(falls_, 1);
    } else if (!hero->isDead && hero_down_) {
        hero_down_ = false;
        revivals_ = engine::maths::saturating_add(revivals_, 1);
    }
}

// Evolution comes before upgrade in the farm pair, so evolution 2 with upgrade 5 reads "farm 2/5".
// Health is rounded to whole numbers for display.
std::string QuilletWatcher::progress(engine::Runtime& runtime) const {
    const auto* farm = runtime.find_first<Upgrade_And_Envolution_Manager>();
    const CoinManager* coins = runtime.find_first<CoinManager>();
    const GemManager* gems = runtime.find_first<GemManager>();
    const AI_Health* hero = placed_hero(runtime);
    return fmt::format(
        "hero {}, farm {}/{}, farmed {}, coins {}, gems {}",
        hero
            ? fmt::format("{} {}/{}", hero->object().name(), engine::maths::round_to_int(hero->currentHealth),
                          engine::maths::round_to_int(hero->maxHealth))
            : std::string("-"),
        farm ? farm->evolution_stats_Level : 0, farm ? farm->upgrade_stats_level : 0,
        runtime.class_state<FarmTally>().monsters_farmed, coins ? coins->coin() : 0, gems ? gems->gems : 0);
}

// Returns one "label: number" line per figure in a fixed order. The falls and revivals stay 0
// unless frame() has been running, whereas the tally lines do not depend on this object.
std::vector<std::string> QuilletWatcher::summary(engine::Runtime& runtime) const {
    const auto* farm = runtime.find_first<Upgrade_And_Envolution_Manager>();
    const CoinManager* coins = runtime.find_first<CoinManager>();
    const GemManager* gems = runtime.find_first<GemManager>();
    const FarmTally& tally = runtime.class_state<FarmTally>();
    return {fmt::format("monsters farmed: {}", tally.monsters_farmed),
            fmt::format("coins earned: {}", tally.coins_earned),
            fmt::format("farm evolution level: {}", farm ? farm->evolution_stats_Level : 0),
            fmt::format("farm upgrade level: {}", farm ? farm->upgrade_stats_level : 0),
            fmt::format("heroes unlocked: {}", heroes_unlocked(runtime)),
            fmt::format("hero falls: {}", falls_),
            fmt::format("hero revivals: {}", revivals_),
            fmt::format("daily rewards claimed: {}", daily_claims(runtime)),
            fmt::format("coins: {}", coins ? coins->coin() : 0),
            fmt::format("gems: {}", gems ? gems->gems : 0)};
}

}  // namespace scenes::quillet

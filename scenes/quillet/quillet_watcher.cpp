#include "scenes/quillet/quillet_watcher.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <vector>

#include "engine/ads/ad_service_host.h"
#include "engine/ads/simulated_ad_service.h"
#include "engine/analytics/analytics_host.h"
#include "engine/analytics/recording_analytics.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/spawn/character_instantiator.h"
#include "game/core/pool/simultaneous_sounds_pool_manager.h"
#include "game/flow/splash_manager.h"
#include "game/flow/tutorial_phase_1.h"
#include "game/progression/heroes/hero_selection_manager.h"
#include "game/progression/heroes/upgrade_and_envolution_manager.h"
#include "game/progression/rewards/daily_reward_panel.h"
#include "game/progression/ui/tab_bar_ui_manager.h"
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

int32_t ad_shows(engine::Runtime& runtime, engine::AdFormat format) {
    const auto* ads = dynamic_cast<const engine::SimulatedAdService*>(&engine::ad_service(runtime));
    if (!ads) return 0;
    int32_t shows = 0;
    for (const engine::AdRecord& ad : ads->ads())
        if (ad.format == format) shows = engine::maths::saturating_add(shows, ad.shows);
    return shows;
}

int32_t banners(engine::Runtime& runtime) {
    const auto* ads = dynamic_cast<const engine::SimulatedAdService*>(&engine::ad_service(runtime));
    return ads ? static_cast<int32_t>(ads->banners().size()) : 0;
}

bool analytics_on(engine::Runtime& runtime) {
    const auto* sink = dynamic_cast<const engine::RecordingAnalytics*>(&engine::analytics(runtime));
    return sink && sink->initialized();
}

}  // namespace

std::string QuilletWatcher::exercised(engine::Runtime& runtime) const {
    const auto* farm = runtime.find_first<Upgrade_And_Envolution_Manager>();
    const FarmTally& tally = runtime.class_state<FarmTally>();
    std::vector<std::string> parts;
    auto note = [&parts](bool done, const char* what) {
        if (done) parts.emplace_back(what);
    };
    note(seen_.splash, "splash");
    note(ad_shows(runtime, engine::AdFormat::AppOpen) > 0, "app-open ad");
    note(banners(runtime) > 0, "banner");
    note(analytics_on(runtime), "analytics");
    note(seen_.tutorial, "tutorial");
    note(tally.monsters_farmed > 0, "fight");
    note(tally.bosses_farmed > 0, "boss");
    note(seen_.chains, "iron chains");
    note(revivals_ > 0 && ad_shows(runtime, engine::AdFormat::Rewarded) > 0, "revive ad");
    note(daily_claims(runtime) > 0, "daily reward");
    note(heroes_unlocked(runtime) >= 2, "hero purchase");
    note(heroes_unlocked(runtime) >= 3, "hero unlock ad");
    note(farm && farm->upgrade_stats_level > 1, "farm upgrade");
    note(farm && farm->evolution_stats_Level > 1, "evolution");
    note(seen_.hero_window, "hero window");
    note(seen_.tabs >= 2, "hero tabs");
    note(seen_.farm_window, "farm window");
    return fmt::format("{}", fmt::join(parts, ", "));
}

void QuilletWatcher::look(engine::Runtime& runtime) {
    if (!seen_.splash)
        if (const Splash_Manager* splash = runtime.find_first<Splash_Manager>())
            seen_.splash = splash->object().active_self();
    if (!seen_.tutorial)
        if (const Tutorial_Phase_1* guided = runtime.find_first<Tutorial_Phase_1>())
            seen_.tutorial = guided->talkCount >= 7;
    if (!seen_.hero_window || !seen_.farm_window) {
        const engine::Object* heroes = runtime.find_object("Hero_Window");
        const engine::Object* farm = runtime.find_object("Farm_Window");
        seen_.hero_window = seen_.hero_window || (heroes && heroes->active_self());
        seen_.farm_window = seen_.farm_window || (farm && farm->active_self());
    }
    if (!seen_.chains)
        if (const auto* sounds = runtime.find_first<SimultaneousSounds_Pool_Manager>()) {
            const auto it = sounds->activeSoundObjectsByTag.find("Chain_Sound");
            seen_.chains = it != sounds->activeSoundObjectsByTag.end() && !it->second.empty();
        }
    if (const TabBarUIManager* tabs = runtime.find_first<TabBarUIManager>())
        for (const TabBar& tab : tabs->tabBars)
            if (tab.tab_bar_content && tab.tab_bar_content->active_self() && last_tab_ != &tab) {
                last_tab_ = &tab;
                seen_.tabs = engine::maths::saturating_add(seen_.tabs, 1);
            }
}

void QuilletWatcher::frame(engine::Runtime& runtime) {
    look(runtime);
    AI_Health* hero = placed_hero(runtime);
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
            fmt::format("gems: {}", gems ? gems->gems : 0),
            fmt::format("exercised: {}", exercised(runtime))};
}

}  // namespace scenes::quillet

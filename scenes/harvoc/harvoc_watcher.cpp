#include "scenes/harvoc/harvoc_watcher.h"

#include <fmt/format.h>

#include "engine/ads/ad_service_host.h"
#include "engine/ads/simulated_ad_service.h"
#include "engine/analytics/analytics_host.h"
#include "engine/analytics/recording_analytics.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/media/audio_source.h"
#include "engine/store/save_store.h"
#include "engine/store/store_service.h"
#include "engine/ui/canvas_group.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/spawn/character_instantiator.h"
#include "game/combat/spawn/mode_manager.h"
#include "game/core/audio/audio_crossfade.h"
#include "game/flow/level_manager_single_scene_type.h"
#include "game/flow/level_progress_dotted_linear_progress_bar_manager.h"
#include "game/flow/loading_manager_type2.h"
#include "game/flow/splash_manager.h"
#include "game/progression/heroes/hero_selection_manager.h"
#include "game/progression/heroes/upgrade_and_envolution_manager.h"
#include "game/progression/wallet/coin_manager.h"
#include "game/services/ads/pellix_banner.h"
#include "game/services/ads/pellix_interstitial_ads.h"
#include "game/services/ads/pellix_open_ad.h"
#include "game/services/net/check_internet_connection.h"
#include "game/services/online/time_manager.h"
#include "scenes/harvoc/farm_yield.h"
#include "scenes/harvoc/fight_stage.h"

namespace scenes::harvoc {

namespace {

// Gives "-" for no fighter and also for one without health. Both numbers are rounded, so a Knight
// at 129.6 of 260 reads "Knight 130/260".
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
    const engine::Scene* scene = runtime.scenes().active_scene();
    if (scene && scene->handle != scene_) {
        scene_ = scene->handle;
        ++builds_;
        const auto* splash = runtime.find_first<Splash_Manager>();
        splash_ = splash ? &splash->object() : nullptr;
        const auto* loading = runtime.find_first<Loading_Manager_Type2>();
        loading_ = loading ? loading->bg_canvasGroup.get() : nullptr;
    }
    if (splash_ && !splash_->active_self()) {
        splash_ended_ = true;
        splash_ = nullptr;
    }
    if (loading_ && loading_->alpha() <= 0.0f) {
        loading_ended_ = true;
        loading_ = nullptr;
    }
    if (!crossfaded_ && challenge_ && AudioCrossfade::HasReference()) {
        const auto& fader = AudioCrossfade::Instance();
        for (const auto& entry : fader.audioClipDataArray)
            if (entry.description == "Challenge" && entry.audioSource &&
                entry.audioSource == fader.audioSource1)
                crossfaded_ = true;
    }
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

std::vector<std::string> HarvocWatcher::exercised(engine::Runtime& runtime) const {
    std::vector<std::string> seen;
    auto note = [&seen](bool happened, const char* what) {
        if (happened) seen.emplace_back(what);
    };
    note(splash_ended_, "splash");
    note(loading_ended_, "loading overlay");
    const auto* clock = runtime.find_first<Time_Manager>();
    note(clock && clock->currentTimestamp > 0, "server time");
    const auto* analytics = dynamic_cast<const engine::RecordingAnalytics*>(&engine::analytics(runtime));
    note(analytics && analytics->initialized(), "analytics");
    const auto* banner = runtime.find_first<Pellix_Banner>();
    note(banner && banner->_bannerView, "banner");
    const auto* interstitial = runtime.find_first<Pellix_Interstitial_Ads>();
    note(interstitial && interstitial->_interstitialAd, "interstitial loaded");
    const auto* ads = dynamic_cast<const engine::SimulatedAdService*>(&engine::ad_service(runtime));
    note(ads && ads->show_count() > 0, "app-open ad");
    note(Check_Internet_Connection::lastCheckSuccessful(), "internet check");
    const auto* farm = runtime.find_first<Upgrade_And_Envolution_Manager>();
    note(farm && farm->upgrade_stats_level > 1, "farm upgrade");
    const auto* carousel = runtime.find_first<HeroSelectionManager>();
    note(carousel && carousel->selectedCharacterIndex > 0, "hero bought");
    note(switches_ > 0, "challenge");
    note(crossfaded_, "music crossfade");
    const auto* dots = runtime.find_first<LevelProgress_Dotted_Linear_Progress_Bar_Manager>();
    note(passed_ > 0 && dots && dots->getCurrentLevel() > 0, "level passed (dots)");
    const auto* stage = runtime.find_first<FightStage>();
    note(stage && stage->rivals_fallen() > 0, "rival ragdoll");
    note(failed_ > 0, "level failed");
    note(builds_ > 1, "retry reload");
    return seen;
}

std::vector<std::string> HarvocWatcher::summary(engine::Runtime& runtime) const {
    const auto* coins = runtime.find_first<CoinManager>();
    const auto* farm = runtime.find_first<Upgrade_And_Envolution_Manager>();
    const auto* placer = runtime.find_first<CharacterInstantiator>();
    const FarmTally& tally = runtime.class_state<FarmTally>();
    const engine::SaveStore& store = engine::save_store(runtime);
    const engine::Object* hero = placer ? placer->playerObject.get() : nullptr;
    std::string features;
    for (const std::string& what : exercised(runtime)) features += (features.empty() ? "" : ", ") + what;
    return {fmt::format("exercised: {}", features),
            fmt::format("levels passed: {}", passed_),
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

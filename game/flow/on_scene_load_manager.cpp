#include "game/flow/on_scene_load_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "game/flow/double_reward.h"
#include "game/services/ads/pellix_interstitial_ads.h"

void On_Scene_Load_Manager::on_enable() {
    currentSceneName = runtime().scenes().active_name();
    engine::SceneManager& scenes = runtime().scenes();
    loaded_ = scenes.scene_loaded.connect(
        *this, [this](const engine::Scene& s, engine::LoadMode) { OnSceneLoaded(s); });
    unloaded_ = scenes.scene_unloaded.connect(*this, [this](const engine::Scene& s) { OnSceneUnloaded(s); });
}

void On_Scene_Load_Manager::on_disable() {
    loaded_.disconnect();
    unloaded_.disconnect();
}

void On_Scene_Load_Manager::OnSceneUnloaded(const engine::Scene&) {}

bool On_Scene_Load_Manager::IsTargetScene(const std::string& sceneName) const {
    return std::any_of(targetScenesInfo.begin(), targetScenesInfo.end(),
                       [&](const TargetSceneInfo& t) { return t.sceneName == sceneName; });
}

bool On_Scene_Load_Manager::IsTargetSceneWithAd(const std::string& sceneName) const {
    return std::any_of(targetScenesInfo.begin(), targetScenesInfo.end(),
                       [&](const TargetSceneInfo& t) { return t.sceneName == sceneName && t.showAdOnLoad; });
}

void On_Scene_Load_Manager::OnSceneLoaded(const engine::Scene& scene) {
    if (Double_Reward::HasReference()) Double_Reward::Instance().reset_double_reward();
    const bool own_first_load = !seen_load_ && scene.name == currentSceneName;
    seen_load_ = true;
    previousSceneName = own_first_load ? std::string() : currentSceneName;
    currentSceneName = scene.name;

    if (!previousSceneName.empty() && previousSceneName == loading_scene_name &&
        IsTargetSceneWithAd(currentSceneName))
        Pellix_Interstitial_Ads::Instance().ShowInterstitialAd();

    if (!previousSceneName.empty() && IsTargetScene(previousSceneName) && IsTargetScene(currentSceneName) &&
        IsTargetSceneWithAd(currentSceneName)) {
        engine::log::info("try to show the chaye");
        if (Pellix_Interstitial_Ads::HasReference()) Pellix_Interstitial_Ads::Instance().ShowInterstitialAd();
    }
}

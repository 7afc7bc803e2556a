#pragma once

#include <string>
#include <vector>

#include "engine/core/script.h"
#include "engine/core/signal.h"

namespace engine {
struct Scene;
}

// Reacts to every finished scene load: re-arms the double-reward button and offers an
// interstitial when a listed scene is entered from the loading scene or from another listed
// scene. It compares each load with the one before, so it lives on a kept-alive object.
class On_Scene_Load_Manager : public engine::Script {
public:
    struct TargetSceneInfo {
        std::string sceneName;
        bool showAdOnLoad = false;
    };

    std::string loading_scene_name;
    std::vector<TargetSceneInfo> targetScenesInfo;
    std::string previousSceneName;
    std::string currentSceneName;

    bool IsTargetScene(const std::string& sceneName) const;
    bool IsTargetSceneWithAd(const std::string& sceneName) const;

    void on_enable() override;
    void on_disable() override;

private:
    void OnSceneLoaded(const engine::Scene& scene);
    void OnSceneUnloaded(const engine::Scene& scene);

    engine::Connection loaded_;
    engine::Connection unloaded_;
    // The load of the scene this hook was enabled in has no scene before it.
    bool seen_load_ = false;
};

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/core/singleton.h"

namespace engine {
class FullScreenAd;
struct AdError;
}  // namespace engine

// The interstitial placement: one ad held at a time, shown when the scene flow asks, loaded again
// after every close or failed show and never after a failed load. Every ad-service callback is
// handed to the game thread first.
class Pellix_Interstitial_Ads : public Singleton<Pellix_Interstitial_Ads> {
public:
    // A second production unit that nothing reads.
    std::string ios_id;
    std::string android_id = "arena-interstitial";
    bool enable_debugg = false;
    bool use_test_ad = false;
    bool can_show_ad = false;
    std::string _adUnitId;
    std::shared_ptr<engine::FullScreenAd> _interstitialAd;

    // Shows the held ad, or says it is not ready; never loads.
    void ShowInterstitialAd();
    void LoadInterstitialAd();

    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;

private:
    void on_loaded(uint64_t generation, std::shared_ptr<engine::FullScreenAd> ad,
                   std::optional<engine::AdError> error);
    void register_event_handlers(const std::shared_ptr<engine::FullScreenAd>& ad);
    uint64_t load_generation_ = 0;
};

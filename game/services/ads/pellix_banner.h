#pragma once

#include <memory>
#include <string>

#include "game/core/singleton.h"

namespace engine {
class BannerView;
}

// The banner placement: one banner at the top of the screen, loaded once at start and left
// showing for as long as the placement lives.
class Pellix_Banner : public Singleton<Pellix_Banner> {
public:
    bool use_test_ad = false;
    // Read by nothing; kept for the scene data.
    bool can_show_ad = false;
    std::string _adUnitId;
    // A second production unit that nothing reads.
    std::string ios_id;
    std::string android_id = "arena-banner";
    std::shared_ptr<engine::BannerView> _bannerView;

    void awake() override;
    void start() override;

    void LoadAd();
};

#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/core/singleton.h"

namespace engine {
class FullScreenAd;
struct AdError;
}  // namespace engine

// The app-open placement: one ad held at a time, shown by the flow after the splash and on the
// way from the loading scene into a level, and only within four hours of its load. A close
// loads the next one; a failed show or a failed load does not.
class Pellix_Open_Ad : public Singleton<Pellix_Open_Ad> {
public:
    bool use_test_ad = false;
    std::string _adUnitId = "arena-app-open";
    std::chrono::system_clock::duration TIMEOUT = std::chrono::hours(4);
    // Local time of the load plus TIMEOUT.
    std::chrono::system_clock::time_point _expireTime{};
    std::shared_ptr<engine::FullScreenAd> _appOpenAd;

    void awake() override;
    void start() override;

    void LoadAd();
    // Shows a held, showable ad that has not expired; otherwise does nothing.
    void ShowOpenAd();

private:
    void on_loaded(uint64_t generation, std::shared_ptr<engine::FullScreenAd> ad,
                   std::optional<engine::AdError> error);
    void register_event_handlers(const std::shared_ptr<engine::FullScreenAd>& ad);
    uint64_t load_generation_ = 0;
};

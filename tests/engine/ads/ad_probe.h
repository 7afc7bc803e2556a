#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/simulated_ad_service.h"

namespace engine::testing {

// Catches load completions: how many arrived, the last ad or error, and where.
class LoadProbe {
public:
    AdLoadCallback<FullScreenAd> full_screen();
    AdLoadCallback<RewardedAd> rewarded();

    int completions() const;
    std::shared_ptr<FullScreenAd> ad() const;
    std::shared_ptr<RewardedAd> rewarded_ad() const;
    std::optional<AdError> error() const;
    std::thread::id thread() const;

private:
    void record(std::shared_ptr<FullScreenAd> ad, std::shared_ptr<RewardedAd> rewarded,
                std::optional<AdError> error);

    mutable std::mutex mutex_;
    int completions_ = 0;
    std::shared_ptr<FullScreenAd> ad_;
    std::shared_ptr<RewardedAd> rewarded_;
    std::optional<AdError> error_;
    std::thread::id thread_;
};

// Writes down every event of an ad or banner view as "what@ms" on the service clock, so that
// tests compare whole sequences, order and timing included.
class AdEventLog {
public:
    explicit AdEventLog(const SimulatedAdService& sim) : sim_(sim) {}

    void attach(FullScreenAd& ad);
    void attach(BannerView& banner);
    RewardedAd::RewardHandler reward_handler();
    std::vector<std::string> events() const;

private:
    void add(const std::string& what);

    const SimulatedAdService& sim_;
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

}  // namespace engine::testing

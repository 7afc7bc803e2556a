/*
 * Turns ad callbacks into state that a test can read afterwards. The lambdas from LoadProbe end in
 * record(), and those that AdEventLog attaches or returns end in add(). Callbacks may run on the
 * service thread while the test thread reads, so writers and getters lock the object's mutex, and
 * the getters return copies. The lambdas hold a raw this, so a probe or log has to outlive the
 * callbacks that can still reach it.
 */
#include "ad_probe.h"

#include <fmt/format.h>

namespace engine::testing {

AdLoadCallback<FullScreenAd> LoadProbe::full_screen() {
    return [this](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
        record(std::move(ad), nullptr, std::move(error));
    };
}

AdLoadCallback<RewardedAd> LoadProbe::rewarded() {
    return [this](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
        // The same pointer goes in twice, so ad() and rewarded_ad() name one object. It is copied
        // because a move could empty it for the other argument.
        record(ad, ad, std::move(error));
    };
}

// Replaces the whole previous result, so a success clears an earlier error. An empty completion
// leaves both pointers and the error unset, and the raised count still shows that it came.
void LoadProbe::record(std::shared_ptr<FullScreenAd> ad, std::shared_ptr<RewardedAd> rewarded,
                       std::optional<AdError> error) {
    std::lock_guard lock(mutex_);
    ++completions_;
    ad_ = std::move(ad);
    rewarded_ = std::move(rewarded);
    error_ = std::move(error);
    thread_ = std::this_thread::get_id();
}

int LoadProbe::completions() const {
    std::lock_guard lock(mutex_);
    return completions_;
}

std::shared_ptr<FullScreenAd> LoadProbe::ad() const {
    std::lock_guard lock(mutex_);
    return ad_;
}

std::shared_ptr<RewardedAd> LoadProbe::rewarded_ad() const {
    std::lock_guard lock(mutex_);
    return rewarded_;
}

std::optional<AdError> LoadProbe::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

std::thread::id LoadProbe::thread() const {
    std::lock_guard lock(mutex_);
    return thread_;
}

void AdEventLog::add(const std::string& what) {
    std::lock_guard lock(mutex_);
    // The clock is read on arrival: "clicked" at 70 ms becomes "clicked@70".
    events_.push_back(fmt::format("{}@{}", what, sim_.now_ms()));
}

void AdEventLog::attach(FullScreenAd& ad) {
    ad.on_opened([this] { add("opened"); });
    ad.on_impression([this] { add("impression"); });
    ad.on_clicked([this] { add("clicked"); });
    ad.on_closed([this] { add("closed"); });
    ad.on_paid([this](const AdValue& v) { add(fmt::format("paid {} {}", v.value, v.currency)); });
    ad.on_failed_to_open([this](const AdError& e) { add(fmt::format("failed {}", e.code)); });
}

void AdEventLog::attach(BannerView& banner) {
    banner.on_loaded([this] { add("loaded"); });
    banner.on_load_failed([this](const AdError& e) { add(fmt::format("load failed {}", e.code)); });
    banner.on_opened([this] { add("opened"); });
    banner.on_impression([this] { add("impression"); });
    banner.on_clicked([this] { add("clicked"); });
    banner.on_closed([this] { add("closed"); });
    banner.on_paid([this](const AdValue& v) { add(fmt::format("paid {} {}", v.value, v.currency)); });
}

RewardedAd::RewardHandler AdEventLog::reward_handler() {
    return [this](const Reward& r) { add(fmt::format("reward {} {}", r.type, r.amount)); };
}

std::vector<std::string> AdEventLog::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

}  // namespace engine::testing

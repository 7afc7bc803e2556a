#include "engine/ads/simulated_ad.h"

#include <utility>

#include "engine/ads/simulated_ad_network.h"
#include "engine/core/guard.h"

namespace engine {

SimulatedAd::SimulatedAd(std::weak_ptr<SimulatedAdNetwork> network, AdId id, AdFormat format,
                         std::string unit_id, std::string response_info)
    : network_(std::move(network)),
      id_(id),
      format_(format),
      unit_id_(std::move(unit_id)),
      response_info_(std::move(response_info)) {}

bool SimulatedAd::can_show() const {
    {
        std::lock_guard lock(mutex_);
        if (destroyed_ || !showable_ || forced_unshowable_) return false;
    }
    auto network = network_.lock();
    return !network || !network->unshowable_forced();
}

void SimulatedAd::show() { show(RewardHandler{}); }

void SimulatedAd::show(RewardHandler on_reward) {
    if (auto network = network_.lock()) network->show(shared_from_this(), std::move(on_reward));
}

void SimulatedAd::destroy() {
    {
        std::lock_guard lock(mutex_);
        destroyed_ = true;
    }
    if (auto network = network_.lock()) network->note_destroyed(id_, format_, unit_id_);
}

bool SimulatedAd::destroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

bool SimulatedAd::begin_show(RewardHandler& on_reward) {
    auto network = network_.lock();
    if (network && network->unshowable_forced()) return false;
    std::lock_guard lock(mutex_);
    if (destroyed_ || !showable_ || forced_unshowable_) return false;
    showable_ = false;
    on_reward_ = std::move(on_reward);
    return true;
}

void SimulatedAd::allow_show_again() {
    std::lock_guard lock(mutex_);
    if (!destroyed_) showable_ = true;
}

void SimulatedAd::force_unshowable(bool on) {
    std::lock_guard lock(mutex_);
    forced_unshowable_ = on;
}

void SimulatedAd::on_paid(ValueHandler handler) {
    std::lock_guard lock(mutex_);
    on_paid_ = std::move(handler);
}

void SimulatedAd::on_impression(Handler handler) {
    std::lock_guard lock(mutex_);
    on_impression_ = std::move(handler);
}

void SimulatedAd::on_clicked(Handler handler) {
    std::lock_guard lock(mutex_);
    on_clicked_ = std::move(handler);
}

void SimulatedAd::on_opened(Handler handler) {
    std::lock_guard lock(mutex_);
    on_opened_ = std::move(handler);
}

void SimulatedAd::on_closed(Handler handler) {
    std::lock_guard lock(mutex_);
    on_closed_ = std::move(handler);
}

void SimulatedAd::on_failed_to_open(ErrorHandler handler) {
    std::lock_guard lock(mutex_);
    on_failed_to_open_ = std::move(handler);
}

void SimulatedAd::fire(const AdStep& step, bool late) {
    // Handlers are copied out so that one may replace itself, destroy the ad or call the
    // service without deadlocking.
    Handler plain;
    ValueHandler paid;
    ErrorHandler failed;
    RewardHandler reward;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_ && !late) return;
        switch (step.kind) {
            case AdStep::Kind::Opened:
                plain = on_opened_;
                break;
            case AdStep::Kind::Impression:
                plain = on_impression_;
                break;
            case AdStep::Kind::Clicked:
                plain = on_clicked_;
                break;
            case AdStep::Kind::Closed:
                plain = on_closed_;
                break;
            case AdStep::Kind::Paid:
                paid = on_paid_;
                break;
            case AdStep::Kind::FailedToOpen:
                failed = on_failed_to_open_;
                break;
            case AdStep::Kind::Reward:
                reward = on_reward_;
                break;
            case AdStep::Kind::Loaded:
            case AdStep::Kind::LoadFailed:
                return;
        }
    }
    if (auto network = network_.lock()) network->note_callback(to_string(step.kind), format_, unit_id_, id_);
    guarded([&] {
        if (plain) plain();
        if (paid) paid(step.value);
        if (failed) failed(step.error);
        if (reward) reward(step.reward);
    });
}

}  // namespace engine

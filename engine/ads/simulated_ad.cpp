/*
 * Models one full-screen ad as a small state machine: showable until a show claims it, possibly
 * showable again if that show fails, and unshowable for good once destroyed. show() forwards to
 * the network, which calls begin_show() to claim the ad and later fire() for the script's steps.
 * The ad's own mutex is released before any call into the network, so the two locks are not nested
 * here.
 */
#include "engine/ads/simulated_ad.h"

#include <utility>

#include "engine/ads/simulated_ad_network.h"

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
    // With the network gone the ad's own flags decide, so this can still be true although show()
    // then does nothing.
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

// The test and the clearing of showable_ share one lock, so of two competing shows just one gets
// true. on_reward is moved only in that case, which leaves a running show's handler in place.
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

void SimulatedAd::on_paid(ValueHandler handler) { set_locked(mutex_, handlers_.paid, std::move(handler)); }

void SimulatedAd::on_impression(Handler handler) {
    set_locked(mutex_, handlers_.impression, std::move(handler));
}

void SimulatedAd::on_clicked(Handler handler) { set_locked(mutex_, handlers_.clicked, std::move(handler)); }

void SimulatedAd::on_opened(Handler handler) { set_locked(mutex_, handlers_.opened, std::move(handler)); }

void SimulatedAd::on_closed(Handler handler) { set_locked(mutex_, handlers_.closed, std::move(handler)); }

void SimulatedAd::on_failed_to_open(ErrorHandler handler) {
    set_locked(mutex_, on_failed_to_open_, std::move(handler));
}

// Handlers are copied under the lock and run after it, so one may call destroy() or replace itself
// without deadlock. A step kind with no handler slot returns before it is traced.
void SimulatedAd::fire(const AdStep& step, bool late) {
    PickedAdHandlers picked;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_ && !late) return;
        if (!picked.pick_shared(step.kind, handlers_)) {
            switch (step.kind) {
                case AdStep::Kind::FailedToOpen:
                    picked.failed = on_failed_to_open_;
                    break;
                case AdStep::Kind::Reward:
                    picked.reward = on_reward_;
                    break;
                default:
                    return;
            }
        }
    }
    if (auto network = network_.lock()) network->note_callback(to_string(step.kind), format_, unit_id_, id_);
    picked.run(step);
}

}  // namespace engine

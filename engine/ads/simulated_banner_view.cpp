#include "engine/ads/simulated_banner_view.h"

#include <utility>

#include "engine/ads/simulated_ad_network.h"
#include "engine/core/guard.h"

namespace engine {

SimulatedBannerView::SimulatedBannerView(std::weak_ptr<SimulatedAdNetwork> network, AdId id,
                                         std::string unit_id, BannerSize size, BannerPosition position)
    : network_(std::move(network)), id_(id), unit_id_(std::move(unit_id)), size_(size), position_(position) {}

void SimulatedBannerView::load(const AdRequest&) {
    if (auto network = network_.lock()) network->load_banner(shared_from_this());
}

void SimulatedBannerView::show() {
    {
        std::lock_guard lock(mutex_);
        hidden_ = false;
    }
    if (auto network = network_.lock()) network->note_call("show", AdFormat::Banner, unit_id_, id_);
}

void SimulatedBannerView::hide() {
    {
        std::lock_guard lock(mutex_);
        hidden_ = true;
    }
    if (auto network = network_.lock()) network->note_call("hide", AdFormat::Banner, unit_id_, id_);
}

bool SimulatedBannerView::visible() const {
    std::lock_guard lock(mutex_);
    return loaded_ && !hidden_ && !destroyed_;
}

void SimulatedBannerView::destroy() {
    {
        std::lock_guard lock(mutex_);
        destroyed_ = true;
    }
    if (auto network = network_.lock()) network->note_destroyed(id_, AdFormat::Banner, unit_id_);
}

bool SimulatedBannerView::destroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

void SimulatedBannerView::on_loaded(Handler handler) {
    std::lock_guard lock(mutex_);
    on_loaded_ = std::move(handler);
}

void SimulatedBannerView::on_load_failed(ErrorHandler handler) {
    std::lock_guard lock(mutex_);
    on_load_failed_ = std::move(handler);
}

void SimulatedBannerView::on_paid(ValueHandler handler) {
    std::lock_guard lock(mutex_);
    on_paid_ = std::move(handler);
}

void SimulatedBannerView::on_impression(Handler handler) {
    std::lock_guard lock(mutex_);
    on_impression_ = std::move(handler);
}

void SimulatedBannerView::on_clicked(Handler handler) {
    std::lock_guard lock(mutex_);
    on_clicked_ = std::move(handler);
}

void SimulatedBannerView::on_opened(Handler handler) {
    std::lock_guard lock(mutex_);
    on_opened_ = std::move(handler);
}

void SimulatedBannerView::on_closed(Handler handler) {
    std::lock_guard lock(mutex_);
    on_closed_ = std::move(handler);
}

void SimulatedBannerView::fire(const AdStep& step, bool late) {
    Handler plain;
    ValueHandler paid;
    ErrorHandler failed;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_ && !late) return;
        switch (step.kind) {
            case AdStep::Kind::Loaded:
                if (!destroyed_) loaded_ = true;
                plain = on_loaded_;
                break;
            case AdStep::Kind::LoadFailed:
                failed = on_load_failed_;
                break;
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
            case AdStep::Kind::Reward:
            case AdStep::Kind::FailedToOpen:
                return;
        }
    }
    if (auto network = network_.lock())
        network->note_callback(to_string(step.kind), AdFormat::Banner, unit_id_, id_);
    guarded([&] {
        if (plain) plain();
        if (paid) paid(step.value);
        if (failed) failed(step.error);
    });
}

}  // namespace engine

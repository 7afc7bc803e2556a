/*
 * Keeps a banner's visibility state and handlers, and passes its actions to the simulated network
 * when that still exists. A load goes out through the network with a shared reference to the view,
 * and results come back through fire(), which updates the state and runs the matching handler. The
 * view's mutex is released before the network or a handler is called.
 */
#include "engine/ads/simulated_banner_view.h"

#include <utility>

#include "engine/ads/simulated_ad_network.h"

namespace engine {

SimulatedBannerView::SimulatedBannerView(std::weak_ptr<SimulatedAdNetwork> network, AdId id,
                                         std::string unit_id, BannerSize size, BannerPosition position)
    : network_(std::move(network)), id_(id), unit_id_(std::move(unit_id)), size_(size), position_(position) {}

void SimulatedBannerView::load(const AdRequest&) {
    // shared_from_this() needs the view to be owned by a shared_ptr already; otherwise it throws
    // std::bad_weak_ptr.
    if (auto network = network_.lock()) network->load_banner(shared_from_this());
}

void SimulatedBannerView::show() {
    {
        std::lock_guard lock(mutex_);
        // Only lifts the hidden flag: a view without content stays invisible until a Loaded step
        // arrives. Since hidden_ starts false, a first load makes the view visible without show().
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
        // Never reset, so a destroyed view cannot become visible again.
        destroyed_ = true;
    }
    if (auto network = network_.lock()) network->note_destroyed(id_, AdFormat::Banner, unit_id_);
}

bool SimulatedBannerView::destroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

void SimulatedBannerView::on_loaded(Handler handler) { set_locked(mutex_, on_loaded_, std::move(handler)); }

void SimulatedBannerView::on_load_failed(ErrorHandler handler) {
    set_locked(mutex_, on_load_failed_, std::move(handler));
}

void SimulatedBannerView::on_paid(ValueHandler handler) {
    set_locked(mutex_, handlers_.paid, std::move(handler));
}

void SimulatedBannerView::on_impression(Handler handler) {
    set_locked(mutex_, handlers_.impression, std::move(handler));
}

void SimulatedBannerView::on_clicked(Handler handler) {
    set_locked(mutex_, handlers_.clicked, std::move(handler));
}

void SimulatedBannerView::on_opened(Handler handler) {
    set_locked(mutex_, handlers_.opened, std::move(handler));
}

void SimulatedBannerView::on_closed(Handler handler) {
    set_locked(mutex_, handlers_.closed, std::move(handler));
}

void SimulatedBannerView::fire(const AdStep& step, bool late) {
    // The handler is copied under the lock and run after it. A handler may call destroy() or set
    // another handler, and both lock this non-recursive mutex, so running it inside the lock would
    // deadlock.
    PickedAdHandlers picked;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_ && !late) return;
        if (!picked.pick_shared(step.kind, handlers_)) {
            switch (step.kind) {
                case AdStep::Kind::Loaded:
                    // A late Loaded step still reaches its handler on a destroyed view but gives
                    // it no content.
                    if (!destroyed_) loaded_ = true;
                    picked.plain = on_loaded_;
                    break;
                case AdStep::Kind::LoadFailed:
                    // loaded_ is left alone, so content from an earlier load stays visible after a
                    // failed one.
                    picked.failed = on_load_failed_;
                    break;
                default:
                    // Step kinds with no banner handler end here and leave no trace.
                    return;
            }
        }
    }
    // Noted before the handler runs, so the trace precedes any calls the handler makes. With the
    // network gone only the note is skipped.
    if (auto network = network_.lock())
        network->note_callback(to_string(step.kind), AdFormat::Banner, unit_id_, id_);
    picked.run(step);
}

}  // namespace engine
